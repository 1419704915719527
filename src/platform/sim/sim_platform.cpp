/*
 * Starts the primary display showing the identity ramp.
 */
#include "platform/sim/sim_platform.h"

#include "platform/display_gamma.h"

namespace tavimora::sim {

SimPlatform::SimPlatform() { gamma.ramp = IdentityRamp(); }

}  // namespace tavimora::sim
