// Reads or sets the primary display's gamma ramp, for the end-to-end tests and for a
// person checking what the filter did.
//   tavimora-gamma              prints the ramp's top values and a fingerprint
//   tavimora-gamma --identity   sets the identity ramp
//   tavimora-gamma --vidmode    prints every value of the screen's XF86VidMode ramp, the one
//                               Wine sets for Windows programs: "size=N", then one line per
//                               channel, "red=v0 v1 ... v255" (resampled to 256 values)
#include <X11/Xlib.h>
#include <X11/extensions/xf86vmode.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "filter/gamma_table.h"
#include "platform/linux/gamma_resampling.h"
#include "platform/linux/stderr_debug_output.h"
#include "platform/linux/x11_display_gamma.h"

namespace {

using tavimora::GammaRamp;

int PrintVidModeRamp() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "tavimora-gamma: cannot connect to the X display\n");
    return 1;
  }
  int size = 0;
  int event_base = 0;
  int error_base = 0;
  const int screen = DefaultScreen(display);
  std::vector<std::uint16_t> red, green, blue;
  bool read = XF86VidModeQueryExtension(display, &event_base, &error_base) &&
              XF86VidModeGetGammaRampSize(display, screen, &size) && size > 0;
  if (read) {
    red.resize(static_cast<std::size_t>(size));
    green.resize(red.size());
    blue.resize(red.size());
    read = XF86VidModeGetGammaRamp(display, screen, size, red.data(), green.data(), blue.data());
  }
  XCloseDisplay(display);
  if (!read) {
    std::fprintf(stderr, "tavimora-gamma: the X server has no XF86VidMode gamma ramp\n");
    return 1;
  }
  GammaRamp ramp;
  tavimora::linux_platform::CurveToRamp(red, ramp.red);
  tavimora::linux_platform::CurveToRamp(green, ramp.green);
  tavimora::linux_platform::CurveToRamp(blue, ramp.blue);
  std::printf("size=%d\n", size);
  for (const auto& [name, channel] : {std::pair{"red", &ramp.red}, std::pair{"green", &ramp.green},
                                      std::pair{"blue", &ramp.blue}}) {
    std::printf("%s=", name);
    for (std::size_t j = 0; j < channel->size(); ++j) {
      std::printf(j == 0 ? "%u" : " %u", (*channel)[j]);
    }
    std::printf("\n");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavimora;
  if (argc > 1 && std::string_view(argv[1]) == "--vidmode") return PrintVidModeRamp();
  linux_platform::StderrDebugOutput debug;
  linux_platform::X11DisplayGamma display(debug);
  if (argc > 1 && std::string_view(argv[1]) == "--identity") {
    return display.SetRamp(IdentityRamp()) ? 0 : 1;
  }
  GammaRamp ramp;
  if (!display.ReadRamp(ramp)) {
    std::fprintf(stderr, "tavimora-gamma: the display's gamma ramp cannot be read\n");
    return 1;
  }
  std::uint32_t fingerprint = 2166136261u;  // FNV-1a over the 768 values
  for (const auto* channel : {&ramp.red, &ramp.green, &ramp.blue}) {
    for (std::uint16_t value : *channel) fingerprint = (fingerprint ^ value) * 16777619u;
  }
  std::printf("red=%u green=%u blue=%u identity=%s fingerprint=%08x\n", ramp.red[255],
              ramp.green[255], ramp.blue[255], ramp == IdentityRamp() ? "yes" : "no", fingerprint);
  return 0;
}
