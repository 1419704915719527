/*
 * Gives later starts a window they can find by title and post a show-panel message to. The window
 * class is registered once per process, and the constructor passes `this` through CreateWindowExW.
 * Procedure stores that pointer at WM_NCCREATE and reads it back for every later message, calling
 * the handler for the one chosen message. The object must stay at one address for as long as the
 * window exists; copying is deleted for that reason.
 */
#include "platform/win32/show_panel_window.h"

#include <utility>

#include "platform/win32/wide_text.h"

namespace tavimora::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TavimoraShowPanelReceiver";

ATOM RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kClassName;
  return RegisterClassExW(&window_class);
}

}  // namespace

ShowPanelWindow::ShowPanelWindow(const std::string& title, std::uint32_t message,
                                 std::function<void()> on_message)
    : message_(message), on_message_(std::move(on_message)) {
  // A function-local static, so the class is registered only on the first construction. If that
  // registration fails, every later construction also returns early and leaves `window_` null.
  static const ATOM window_class = RegisterWindowClass(Procedure);
  if (window_class == 0) return;
  // Never shown; a tool window would stay off the taskbar even if it were.
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, Utf8ToWide(title).c_str(), WS_POPUP, 0, 0,
                            0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), this);
}

ShowPanelWindow::~ShowPanelWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

LRESULT CALLBACK ShowPanelWindow::Procedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
  // WM_NCCREATE is among the first messages a window receives. Messages that arrive before it find
  // no pointer and go to DefWindowProcW.
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* self = reinterpret_cast<ShowPanelWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && message == self->message_) {
    // The sender waits until this returns; the result stays 0.
    self->on_message_();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace tavimora::win32
