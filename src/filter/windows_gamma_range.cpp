/*
 * Decides whether a ramp passes the Windows range rule: each channel, checked index by index, must
 * keep its high byte within the limit of that index.
 */
#include "filter/windows_gamma_range.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace tavimora {
namespace {

bool ChannelWithinRange(const std::array<std::uint16_t, 256>& channel) {
  for (int index = 0; index < 256; ++index) {
    const int high_byte = channel[static_cast<std::size_t>(index)] >> 8;
    // Example: the value 0 at index 200 has high byte 0, a distance of 200, which is more than
    // 128, so the whole ramp fails.
    if (std::abs(high_byte - index) > kWindowsGammaRangeLimit) return false;
  }
  return true;
}

}  // namespace

bool WithinWindowsGammaRange(const GammaRamp& ramp) {
  return ChannelWithinRange(ramp.red) && ChannelWithinRange(ramp.green) &&
         ChannelWithinRange(ramp.blue);
}

}  // namespace tavimora
