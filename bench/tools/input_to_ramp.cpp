// Time from a pointer movement to the display's new ramp: holds button 1 down on a dial, moves
// the pointer through XTest step by step and after each step reads the ramps (every CRTC's
// through RandR, and the XF86VidMode one that Wine sets) until one differs from before the
// step. Prints the milliseconds of each step on a line of its own, then releases the button.
//
// Usage: input_to_ramp X Y DX STEPS ROUNDS
//   presses at (X, Y) and moves STEPS times by DX to the right, then STEPS times back, ROUNDS
//   times over. Exits with 1 when a step changes no ramp within 2 s.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/xf86vmode.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Ramps = std::vector<unsigned short>;

// Every ramp the server holds, one after the other.
Ramps ReadRamps(Display* display) {
  Ramps ramps;
  const Window root = DefaultRootWindow(display);
  if (XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root)) {
    for (int i = 0; i < resources->ncrtc; ++i) {
      XRRCrtcGamma* gamma = XRRGetCrtcGamma(display, resources->crtcs[i]);
      if (gamma == nullptr) continue;
      for (const unsigned short* channel : {gamma->red, gamma->green, gamma->blue}) {
        ramps.insert(ramps.end(), channel, channel + gamma->size);
      }
      XRRFreeGamma(gamma);
    }
    XRRFreeScreenResources(resources);
  }
  int size = 0;
  const int screen = DefaultScreen(display);
  if (XF86VidModeGetGammaRampSize(display, screen, &size) && size > 0) {
    const auto offset = ramps.size();
    ramps.resize(offset + 3 * static_cast<std::size_t>(size));
    unsigned short* red = ramps.data() + offset;
    XF86VidModeGetGammaRamp(display, screen, size, red, red + size, red + 2 * size);
  }
  return ramps;
}

void MovePointer(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s X Y DX STEPS ROUNDS\n", argv[0]);
    return 2;
  }
  const int x = std::atoi(argv[1]);
  const int y = std::atoi(argv[2]);
  const int dx = std::atoi(argv[3]);
  const int steps = std::atoi(argv[4]);
  const int rounds = std::atoi(argv[5]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "input_to_ramp: no X display\n");
    return 2;
  }

  MovePointer(display, x, y);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XFlush(display);
  // The press itself may set a level: let it settle before the first timed step.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Ramps before = ReadRamps(display);

  int status = 0;
  int pointer_x = x;
  for (int round = 0; round < rounds && status == 0; ++round) {
    for (int step = 0; step < 2 * steps; ++step) {
      pointer_x += step < steps ? dx : -dx;
      const auto moved = Clock::now();
      MovePointer(display, pointer_x, y);
      Ramps now = ReadRamps(display);
      // Polled as fast as the server answers: each read is a round trip, so the figure is
      // that much coarser, well under a millisecond.
      while (now == before && Clock::now() - moved < std::chrono::seconds(2)) {
        now = ReadRamps(display);
      }
      if (now == before) {
        std::fprintf(stderr, "input_to_ramp: no ramp changed within 2 s of a step\n");
        status = 1;
        break;
      }
      const std::chrono::duration<double, std::milli> elapsed = Clock::now() - moved;
      std::printf("%.2f\n", elapsed.count());
      // Apart enough that one step's repaint does not overlap the next; whatever the step set
      // after its first upload is the next step's starting point.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      before = ReadRamps(display);
    }
  }
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XCloseDisplay(display);
  return status;
}
