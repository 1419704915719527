/*
 * Builds the identity ramp, where every channel maps index j to 257 x j, so index 255 gives 65535.
 */
#include "platform/display_gamma.h"

#include <cstddef>

namespace tavimora {

GammaRamp IdentityRamp() {
  GammaRamp ramp;
  for (std::size_t j = 0; j < 256; ++j) {
    const auto value = static_cast<std::uint16_t>(257 * j);
    ramp.red[j] = ramp.green[j] = ramp.blue[j] = value;
  }
  return ramp;
}

}  // namespace tavimora
