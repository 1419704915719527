// Another program's full-screen window, as the end-to-end tests need one: a plain window of
// one colour over the whole primary screen, in front, until it is closed or its process ends.
// full_screen_window
// Ends with 0 when its window is closed, 1 when the window could not be made.
#include <windows.h>

namespace {

// A colour the program never draws, so that the tests tell this window from everything else.
constexpr COLORREF kColour = RGB(0xC0, 0x20, 0xC0);

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int main() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hbrBackground = CreateSolidBrush(kColour);
  window_class.lpszClassName = L"TavimoraTestFullScreen";
  if (RegisterClassExW(&window_class) == 0) return 1;
  // A borderless popup as large as the screen: what games and players in full screen make.
  const HWND window =
      CreateWindowExW(0, window_class.lpszClassName, L"Full screen", WS_POPUP | WS_VISIBLE, 0, 0,
                      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                      nullptr, window_class.hInstance, nullptr);
  if (window == nullptr) return 1;
  SetForegroundWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
