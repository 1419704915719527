// Reads or sets the displays' gamma ramps, for the end-to-end tests and for a person checking
// what the filter did.
//   tavimora-gamma              prints one line per CRTC, the primary's first: the ramp's top
//                               values, whether it is the identity, a fingerprint and the CRTC
//   tavimora-gamma --level N    the same lines for the ramps a filter at level N would set
//                               from the ramps the CRTCs show now
//   tavimora-gamma --identity   sets the identity ramp on every CRTC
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

void PrintRamp(const GammaRamp& ramp, tavimora::DisplayId display) {
  std::uint32_t fingerprint = 2166136261u;  // FNV-1a over the 768 values
  for (const auto* channel : {&ramp.red, &ramp.green, &ramp.blue}) {
    for (std::uint16_t value : *channel) fingerprint = (fingerprint ^ value) * 16777619u;
  }
  std::printf("red=%u green=%u blue=%u identity=%s fingerprint=%08x crtc=0x%llx\n", ramp.red[255],
              ramp.green[255], ramp.blue[255], ramp == tavimora::IdentityRamp() ? "yes" : "no",
              fingerprint, static_cast<unsigned long long>(display));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tavimora;
  const std::string_view option = argc > 1 ? argv[1] : "";
  if (option == "--vidmode") return PrintVidModeRamp();
  linux_platform::StderrDebugOutput debug;
  linux_platform::X11DisplayGamma display(debug);
  const std::vector<DisplayId> displays = display.Displays();
  if (displays.empty()) {
    std::fprintf(stderr, "tavimora-gamma: the X display has no CRTC with gamma curves\n");
    return 1;
  }
  int level = 0;
  if (option == "--level") {
    if (argc < 3 || std::sscanf(argv[2], "%d", &level) != 1) {
      std::fprintf(stderr, "tavimora-gamma: --level needs a level from 0 to 100\n");
      return 2;
    }
  }
  bool done = true;
  for (const DisplayId id : displays) {
    if (option == "--identity") {
      done = display.SetRamp(id, IdentityRamp()) && done;
      continue;
    }
    GammaRamp ramp;
    if (!display.ReadRamp(id, ramp)) {
      std::fprintf(stderr, "tavimora-gamma: the gamma ramp of CRTC 0x%llx cannot be read\n",
                   static_cast<unsigned long long>(id));
      return 1;
    }
    PrintRamp(option == "--level" ? FilterRamp(ramp, level) : ramp, id);
  }
  return done ? 0 : 1;
}
