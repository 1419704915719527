// Asks the running program to quit as an uninstaller or the task list asks it: WM_CLOSE to its
// main window, found by its caption. Ends with 0 once the window has handled the message (or
// has gone with its process), 1 when no such window exists.
#include <windows.h>

#include "platform/win32/wide_text.h"
#include "ui/unit1_layout.h"

int main() {
  const HWND main_window =
      FindWindowW(nullptr, tavimora::win32::Utf8ToWide(tavimora::kForm1Caption).c_str());
  if (main_window == nullptr) return 1;
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(main_window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  return 0;
}
