#include "contracts/timer_contract.h"

#include "platform/win32/win32_timer_service.h"
#include "win32/message_pump.h"

namespace tavimora::contracts {
namespace {

// SetTimer's ticks, delivered by this thread's message loop as the program's interface
// thread delivers them.
struct Win32Subject {
  TimerService& Timers() { return timers; }
  bool RunUntil(const std::function<bool()>& done) {
    return win32::testing_support::PumpMessagesUntil(done);
  }

  win32::Win32TimerService timers;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32TimerService, TimerContract, Win32Subject);

}  // namespace
}  // namespace tavimora::contracts
