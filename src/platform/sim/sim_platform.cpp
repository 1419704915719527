#include "platform/sim/sim_platform.h"

#include "filter/gamma_table.h"

namespace tavimora::sim {

SimPlatform::SimPlatform() { gamma.ramp = IdentityRamp(); }

}  // namespace tavimora::sim
