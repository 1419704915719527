// The ramp the filter sets for a level, as the end-to-end tests expect it on the display:
// filter_ramp <level>
// computes it from the display's ramp of this moment (start it before the program, while the
// display shows the ramp the program will capture) and prints it as the Linux build's
// tavimora-gamma --vidmode prints the X server's ramp: one line per channel,
// "red=v0 v1 ... v255". Ends with 0, 1 on bad use, 2 when the display has no ramp.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "filter/gamma_table.h"

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  tavimora::GammaRamp captured;
  const HDC screen = GetDC(nullptr);
  const bool read = GetDeviceGammaRamp(screen, &captured);
  ReleaseDC(nullptr, screen);
  if (!read) return 2;
  const tavimora::GammaRamp ramp =
      tavimora::FilterRamp(captured, tavimora::ClampFilterLevel(std::atoi(argv[1])));
  for (const auto& [name, channel] : {std::pair{"red", &ramp.red}, std::pair{"green", &ramp.green},
                                      std::pair{"blue", &ramp.blue}}) {
    std::printf("%s=", name);
    for (std::size_t j = 0; j < channel->size(); ++j)
      std::printf(j == 0 ? "%u" : " %u", (*channel)[j]);
    std::printf("\n");
  }
  return 0;
}
