#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace tavimora::win32::testing_support {

// Some checks need a second process: the test program starts itself again for one test,
// which is skipped in every other run. The child's task travels in an environment variable.
inline constexpr const wchar_t* kChildTaskVariable = L"TAVIMORA_TEST_CHILD_TASK";

inline bool IsChildFor(const std::wstring& task) {
  wchar_t value[64] = {};
  const DWORD length = GetEnvironmentVariableW(kChildTaskVariable, value, 64);
  return length > 0 && length < 64 && task == value;
}

#define TAVIMORA_ONLY_AS_CHILD_FOR(task)                     \
  if (!::tavimora::win32::testing_support::IsChildFor(task)) \
  GTEST_SKIP() << "runs only in a child process that another test starts"

inline std::wstring ThisProgram() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

// Runs `program` with only the test `test_name` for `task`, its output thrown away. With
// `debug_event` the child runs under this process as its debugger and every debug event
// goes to `debug_event`, which returns the continue status. Returns the exit code, or -1
// when the child could not be started.
inline long RunChild(const std::wstring& program, const std::wstring& test_name,
                     const std::wstring& task,
                     const std::function<DWORD(const DEBUG_EVENT&)>& debug_event = {}) {
  std::wstring command = L"\"" + program + L"\" --gtest_filter=" + test_name;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                           OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul;
  startup.hStdOutput = nul;
  startup.hStdError = nul;
  PROCESS_INFORMATION process{};
  SetEnvironmentVariableW(kChildTaskVariable, task.c_str());
  const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE,
                                      debug_event ? DEBUG_ONLY_THIS_PROCESS : 0, nullptr, nullptr,
                                      &startup, &process);
  SetEnvironmentVariableW(kChildTaskVariable, nullptr);
  CloseHandle(nul);
  if (!started) return -1;
  if (debug_event) {
    for (bool running = true; running;) {
      DEBUG_EVENT event{};
      if (!WaitForDebugEvent(&event, 30000)) break;
      const DWORD status = debug_event(event);
      if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT) {
        CloseHandle(event.u.CreateProcessInfo.hFile);
      } else if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT) {
        CloseHandle(event.u.LoadDll.hFile);
      }
      running = event.dwDebugEventCode != EXIT_PROCESS_DEBUG_EVENT;
      ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
  }
  WaitForSingleObject(process.hProcess, 30000);
  DWORD exit_code = 0;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<long>(exit_code);
}

}  // namespace tavimora::win32::testing_support
