#include "platform/win32/elevated_gamma_range.h"

#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <utility>

#include "platform/win32/system_error_text.h"
#include "platform/win32/unique_handle.h"

namespace tavimora::win32 {
namespace {

// reg.exe writes one value and ends; a run that takes longer is stuck, and the user is told
// rather than left waiting for an answer that never comes.
constexpr DWORD kRunLimitMs = 30000;

// The shell may hand the verb to an extension through COM, which needs the calling thread in
// an apartment: a worker thread has none of its own.
class ComApartment {
 public:
  ComApartment()
      : joined_(
            SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
  }
  ~ComApartment() {
    if (joined_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool joined_;
};

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return L"C:\\Windows\\System32";
  return std::wstring(folder, length);
}

}  // namespace

ElevatedRun RunElevated(const ElevatedCommand& command) {
  const ComApartment apartment;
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

void ElevatedGammaRange::Widen(WidenDone done) {
  worker_.Start([runner = runner_, answer = answers_.Poster(), done = std::move(done)] {
    const WidenResult result = ResultOf(runner(WidenCommand()));
    answer([done, result] { done(result); });
  });
}

GammaRange::WidenResult ElevatedGammaRange::ResultOf(const ElevatedRun& run) {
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
