#include "contracts/timer_contract.h"

#include "gui_test_app.h"
#include "platform/qt/qt_timer_service.h"

namespace tavimora::contracts {
namespace {

// The timers of the Qt event loop, as the Linux front end runs them.
struct QtSubject {
  TimerService& Timers() { return timers; }
  bool RunUntil(const std::function<bool()>& done) { return qt_testing::WaitFor(done); }

  qt_testing::GuiApp app;
  qt::QtTimerService timers;
};

INSTANTIATE_TYPED_TEST_SUITE_P(QtTimerService, TimerContract, QtSubject);

}  // namespace
}  // namespace tavimora::contracts
