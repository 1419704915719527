#include "platform/win32/message_window.h"

#include <utility>

namespace tavimora::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TavimoraMessageWindow";

ATOM RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kClassName;
  return RegisterClassExW(&window_class);
}

}  // namespace

MessageWindow::MessageWindow(Kind kind, Handler on_message) : on_message_(std::move(on_message)) {
  static const ATOM window_class = RegisterWindowClass(Procedure);
  if (window_class == 0) return;
  const HWND parent = kind == Kind::kMessageOnly ? HWND_MESSAGE : nullptr;
  // A tool window stays off the taskbar even if something showed it.
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, 0, 0, 0, 0, parent,
                            nullptr, GetModuleHandleW(nullptr), this);
}

MessageWindow::~MessageWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

LRESULT CALLBACK MessageWindow::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  LRESULT result = 0;
  if (self != nullptr && self->on_message_(message, wparam, lparam, result)) return result;
  // The window lives as long as its owner: a request to close it from outside (a task list
  // closes every window of a process) would leave the owner with a dead handle.
  if (message == WM_CLOSE) return 0;
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace tavimora::win32
