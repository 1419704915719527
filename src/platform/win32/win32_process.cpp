#include "platform/win32/win32_process.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace tavimora::win32 {

int Win32Process::RunMessageLoop() {
  MSG message;
  // -1 is an error of the call itself (never for a loop on this thread's own queue); ending
  // there beats spinning on it.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 0;
}

void Win32Process::Exit(int status) {
  std::fflush(nullptr);
  // The update check or a report may still be inside a request on its own thread; the global
  // destructors under it could crash the process on its way out, after the display is already
  // restored, and nothing left needs them.
  std::_Exit(status);
}

}  // namespace tavimora::win32
