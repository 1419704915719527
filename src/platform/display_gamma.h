#pragma once

#include <array>
#include <cstdint>

namespace tavimora {

// The three curves through which every pixel value passes on its way to the screen: index j
// of each channel is the output for input intensity j.
struct GammaRamp {
  std::array<std::uint16_t, 256> red{};
  std::array<std::uint16_t, 256> green{};
  std::array<std::uint16_t, 256> blue{};

  bool operator==(const GammaRamp&) const = default;
};
static_assert(sizeof(GammaRamp) == 768 * sizeof(std::uint16_t));

// The primary display's gamma ramp.
class DisplayGamma {
 public:
  virtual ~DisplayGamma() = default;
  // Fills `ramp` with the display's current ramp; false when it cannot be read.
  virtual bool ReadRamp(GammaRamp& ramp) = 0;
  // Asks the display to use `ramp`; false when the display refused it.
  virtual bool SetRamp(const GammaRamp& ramp) = 0;
};

}  // namespace tavimora
