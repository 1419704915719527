#include "platform/win32/message_window.h"

#include <utility>

namespace tavimora::win32 {

MessageWindow::MessageWindow(Kind kind, Handler on_message) : on_message_(std::move(on_message)) {
  window_ = CreateRoutedWindow({.class_name = L"TavimoraMessageWindow",
                                // A tool window stays off the taskbar even if something
                                // showed it.
                                .extended_style = WS_EX_TOOLWINDOW,
                                .parent = kind == Kind::kMessageOnly ? HWND_MESSAGE : nullptr},
                               *this);
}

LRESULT MessageWindow::HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
  LRESULT result = 0;
  if (on_message_(message, wparam, lparam, result)) return result;
  // The window lives as long as its owner: a request to close it from outside (a task list
  // closes every window of a process) would leave the owner with a dead handle.
  if (message == WM_CLOSE) return 0;
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace tavimora::win32
