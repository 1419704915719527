// Time from exec to the first change of one screen pixel: starts a program, reads the pixel
// until it differs from what the screen showed before the start, prints the milliseconds,
// then ends the program (SIGTERM) and waits for it.
//
// Usage: exec_to_pixels X Y PROGRAM [ARGS...]
// Exits with 1 when the pixel does not change within 10 s or the program ends first.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

unsigned long PixelAt(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return pixel;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s X Y PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const int x = std::atoi(argv[1]);
  const int y = std::atoi(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "exec_to_pixels: no X display\n");
    return 2;
  }
  const unsigned long before = PixelAt(display, x, y);

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[3], argv + 3);
    _exit(127);
  }
  int result = 1;
  while (Clock::now() - start < std::chrono::seconds(10)) {
    if (PixelAt(display, x, y) != before) {
      const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
      std::printf("%.1f\n", elapsed.count());
      result = 0;
      break;
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "exec_to_pixels: %s ended before drawing\n", argv[3]);
      XCloseDisplay(display);
      return 1;
    }
    // Often enough to resolve a millisecond, seldom enough to leave the processor to the
    // program being measured.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  return result;
}
