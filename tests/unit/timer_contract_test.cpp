#include "contracts/timer_contract.h"

#include "platform/sim/sim_clock.h"

namespace tavimora::contracts {
namespace {

// Virtual time, a millisecond a step, for up to a virtual minute.
struct SimSubject {
  TimerService& Timers() { return clock; }
  bool RunUntil(const std::function<bool()>& done) {
    for (int ms = 0; ms < 60'000 && !done(); ++ms) clock.Advance(1);
    return done();
  }

  sim::SimClock clock;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Sim, TimerContract, SimSubject);

}  // namespace
}  // namespace tavimora::contracts
