// The installer tests' view of the program's main window, found as the installer finds it: by
// its caption.
//   program_window wait-open SECONDS   ends 0 once such a window exists, 1 if none comes
//   program_window stand-in            holds such a window and ignores requests to close
//                                      (WM_CLOSE), as a program that hangs; never ends
#include <windows.h>

#include <cwchar>
#include <string>

#include "platform/win32/wide_text.h"
#include "ui/unit1_layout.h"

namespace {

std::wstring Caption() {
  return tavimora::win32::Utf8ToWide(tavimora::kForm1Caption);
}

int WaitOpen(int seconds) {
  // A test helper may poll: it lives only for the few seconds the program takes to start.
  for (int waited_ms = 0; waited_ms <= seconds * 1000; waited_ms += 100) {
    if (FindWindowW(nullptr, Caption().c_str()) != nullptr) return 0;
    Sleep(100);
  }
  return 1;
}

LRESULT CALLBACK StandInProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE) return 0;
  return DefWindowProcW(window, message, wparam, lparam);
}

int StandIn() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = StandInProcedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"TavimoraStandIn";
  if (RegisterClassExW(&window_class) == 0) return 2;
  // Never shown, like the program's own windows before they are drawn.
  if (CreateWindowExW(WS_EX_TOOLWINDOW, window_class.lpszClassName, Caption().c_str(), WS_POPUP, 0,
                      0, 0, 0, nullptr, nullptr, window_class.hInstance, nullptr) == nullptr) {
    return 2;
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return static_cast<int>(message.wParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wcscmp(argv[1], L"wait-open") == 0) return WaitOpen(_wtoi(argv[2]));
  if (argc == 2 && std::wcscmp(argv[1], L"stand-in") == 0) return StandIn();
  return 2;
}
