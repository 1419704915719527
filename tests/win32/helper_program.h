#pragma once

// The helper programs that the Win32 tests start as processes of their own: each is built
// from tests/win32/helpers/NAME.cpp into helpers\NAME.exe beside the test program.

#include <windows.h>

#include <filesystem>
#include <string>

namespace tavimora::win32::testing_support {

inline std::filesystem::path HelperPath(const std::wstring& name) {
  std::wstring own(32768, L'\0');
  own.resize(GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size())));
  return std::filesystem::path(own).parent_path() / L"helpers" / (name + L".exe");
}

// The running helper's process handle, or null when it could not be started.
inline HANDLE StartHelper(const std::wstring& name, const std::wstring& arguments) {
  std::wstring command = L"\"" + HelperPath(name).wstring() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}

// The helper's exit status once it has ended; -1 when it could not be started or did not end
// within a minute.
inline long RunHelper(const std::wstring& name, const std::wstring& arguments) {
  const HANDLE process = StartHelper(name, arguments);
  if (process == nullptr) return -1;
  DWORD status = DWORD(-1);
  if (WaitForSingleObject(process, 60000) != WAIT_OBJECT_0) TerminateProcess(process, status);
  GetExitCodeProcess(process, &status);
  CloseHandle(process);
  return static_cast<long>(status);
}

}  // namespace tavimora::win32::testing_support
