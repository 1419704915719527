#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace tavimora::win32::testing_support {

inline std::wstring ThisProgram() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

// A helper program of the tests (tests/win32/helpers/NAME.cpp), built into the folder
// "helpers" beside the test program.
inline std::wstring HelperProgram(const std::wstring& name) {
  const std::wstring self = ThisProgram();
  return self.substr(0, self.find_last_of(L"\\/") + 1) + L"helpers\\" + name + L".exe";
}

// Starts `program` with `arguments` (already quoted for its command line), its output thrown
// away, with `creation_flags` for CreateProcessW. Returns its process handle, or null when it
// could not be started.
inline HANDLE StartChild(const std::wstring& program, const std::wstring& arguments,
                         DWORD creation_flags = 0) {
  std::wstring command = L"\"" + program + L"\" " + arguments;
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
  const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE,
                                      creation_flags, nullptr, nullptr, &startup, &process);
  CloseHandle(nul);
  if (!started) return nullptr;
  CloseHandle(process.hThread);
  return process.hProcess;
}

// Runs `program` with `arguments` as StartChild does and waits for its end. With
// `debug_event` the child runs under this process as its debugger and every debug event goes
// to `debug_event`, which returns the continue status. Returns the exit code, or -1 when the
// child could not be started.
inline long RunChild(const std::wstring& program, const std::wstring& arguments,
                     const std::function<DWORD(const DEBUG_EVENT&)>& debug_event = {}) {
  const HANDLE process = StartChild(program, arguments, debug_event ? DEBUG_ONLY_THIS_PROCESS : 0);
  if (process == nullptr) return -1;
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
  WaitForSingleObject(process, 30000);
  DWORD exit_code = 0;
  GetExitCodeProcess(process, &exit_code);
  CloseHandle(process);
  return static_cast<long>(exit_code);
}

}  // namespace tavimora::win32::testing_support
