#include "contracts/wall_clock_contract.h"

#include <windows.h>

#include "platform/win32/win32_wall_clock.h"
#include "win32/message_pump.h"

namespace tavimora::contracts {
namespace {

// The clock of Windows in whatever zone the system has. A jump is told as the system tells a
// clock set: by a broadcast to every top-level window.
struct Win32Subject {
  WallClock& Clock() { return clock; }
  void TellJump() {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_TIMECHANGE, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
  }
  bool RunUntil(const std::function<bool()>& done) {
    return win32::testing_support::PumpMessagesUntil(done);
  }

  win32::Win32WallClock clock;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32WallClock, WallClockContract, Win32Subject);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32WallClock, WallClockJumpContract, Win32Subject);

}  // namespace
}  // namespace tavimora::contracts
