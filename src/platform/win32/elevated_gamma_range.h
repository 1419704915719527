#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/gamma_range.h"
#include "platform/win32/message_loop_calls.h"
#include "platform/worker.h"

namespace tavimora::win32 {

// A program to run with an administrator's rights, and how its run ended.
struct ElevatedCommand {
  std::wstring program;  // full path
  std::wstring parameters;
  bool operator==(const ElevatedCommand&) const = default;
};
struct ElevatedRun {
  DWORD error = ERROR_SUCCESS;     // why it did not run (ERROR_CANCELLED: the user said no)
  std::optional<DWORD> exit_code;  // when it ran and ended
};
// Runs the command through the shell's "runas" (the system asks the user first) and waits for
// it to end; on a thread of its own, since both waits may be long. Tests put a recorder in its
// place: under test nothing runs elevated.
using ElevatedRunner = std::function<ElevatedRun(const ElevatedCommand&)>;
ElevatedRun RunElevated(const ElevatedCommand& command);

// Windows' range of ramps widened by setting GdiIcmGammaRange to 256 under
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows NT\CurrentVersion\ICM with the system's own
// reg.exe, run elevated; Windows reads the value when the user signs in. The runner runs on
// `worker`; its answer comes back through the message loop of the thread that made this
// object, which must be the user-interface thread.
class ElevatedGammaRange : public GammaRange {
 public:
  explicit ElevatedGammaRange(Worker& worker, ElevatedRunner runner = RunElevated)
      : worker_(worker), runner_(std::move(runner)) {}

  // reg.exe of the system folder, never one found along the search path.
  static ElevatedCommand WidenCommand();
  void Widen(WidenDone done) override;

 private:
  static WidenResult ResultOf(const ElevatedRun& run);

  Worker& worker_;
  ElevatedRunner runner_;
  MessageLoopCalls answers_;
};

}  // namespace tavimora::win32
