#include "contracts/wall_clock_contract.h"

#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_wall_clock.h"

namespace tavimora::contracts {
namespace {

// The calendar from now on, eight hours east of UTC; the test sets it as the system would.
struct SimSubject {
  SimSubject() {
    clock.start = std::time(nullptr);
    clock.utc_offset = 8 * 3600;
    clock.zone.name = "Asia/Shanghai";
  }
  WallClock& Clock() { return clock; }
  void TellJump() { clock.Jump(0); }
  bool RunUntil(const std::function<bool()>& done) {
    for (int ms = 0; ms < 60'000 && !done(); ++ms) timers.Advance(1);
    return done();
  }

  sim::SimClock timers;
  sim::SimWallClock clock{timers};
};

INSTANTIATE_TYPED_TEST_SUITE_P(Sim, WallClockContract, SimSubject);
INSTANTIATE_TYPED_TEST_SUITE_P(Sim, WallClockJumpContract, SimSubject);

}  // namespace
}  // namespace tavimora::contracts
