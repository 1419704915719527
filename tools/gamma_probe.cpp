// Reads or sets the primary display's gamma ramp, for the end-to-end tests and for a
// person checking what the filter did.
//   tavimora-gamma              prints the ramp's top values and a fingerprint
//   tavimora-gamma --identity   sets the identity ramp
#include <cstdio>
#include <cstring>
#include <string_view>

#include "filter/gamma_table.h"
#include "platform/linux/stderr_debug_output.h"
#include "platform/linux/x11_display_gamma.h"

int main(int argc, char** argv) {
  using namespace tavimora;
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
              ramp.green[255], ramp.blue[255], ramp == IdentityRamp() ? "yes" : "no",
              fingerprint);
  return 0;
}
