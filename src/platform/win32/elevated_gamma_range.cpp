#include "platform/win32/elevated_gamma_range.h"

#include <shellapi.h>

#include <string>

#include "platform/win32/system_error_text.h"
#include "platform/win32/unique_handle.h"

namespace tavimora::win32 {
namespace {

// reg.exe writes one value and ends; a run that takes longer is stuck, and the interface
// thread that waits for it must go on.
constexpr DWORD kRunLimitMs = 30000;

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return L"C:\\Windows\\System32";
  return std::wstring(folder, length);
}

}  // namespace

ElevatedRun RunElevated(const ElevatedCommand& command) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // No error box of the shell's: the program says what went wrong in its own words.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"runas";
  info.lpFile = command.program.c_str();
  info.lpParameters = command.parameters.c_str();
  info.nShow = SW_HIDE;
  if (!ShellExecuteExW(&info)) return {GetLastError(), std::nullopt};
  const KernelHandle process(info.hProcess);
  if (!process) return {ERROR_SUCCESS, std::nullopt};
  ElevatedRun run;
  DWORD exit_code = 0;
  if (WaitForSingleObject(process.get(), kRunLimitMs) == WAIT_OBJECT_0 &&
      GetExitCodeProcess(process.get(), &exit_code)) {
    run.exit_code = exit_code;
  } else {
    run.error = WAIT_TIMEOUT;
  }
  return run;
}

ElevatedCommand ElevatedGammaRange::WidenCommand() {
  return {SystemFolder() + L"\\reg.exe",
          L"add \"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ICM\" "
          L"/v GdiIcmGammaRange /t REG_DWORD /d 256 /f"};
}

GammaRange::WidenResult ElevatedGammaRange::Widen() {
  const ElevatedRun run = runner_(WidenCommand());
  if (run.error == ERROR_CANCELLED) return {Outcome::kDeclined, {}};
  if (run.error != ERROR_SUCCESS) {
    return {Outcome::kFailed, "reg.exe did not run: " + SystemErrorText(run.error)};
  }
  if (!run.exit_code) return {Outcome::kFailed, "reg.exe ran, but its end was not seen"};
  if (*run.exit_code != 0) {
    return {Outcome::kFailed, "reg.exe ended with status " + std::to_string(*run.exit_code)};
  }
  return {Outcome::kWidened, {}};
}

}  // namespace tavimora::win32
