#pragma once

#include <windows.h>

#include <functional>

#include "platform/win32/routed_window.h"

namespace tavimora::win32 {

// A window that is never shown, for messages only: timer ticks, the tray icon's callbacks.
// Its procedure hands every message to `on_message` first; what that leaves goes on to the
// system's default handling. Messages reach it through the message loop of the thread that
// made it.
class MessageWindow : private MessageTarget {
 public:
  // Decides about one message: true when handled, with `result` set.
  using Handler = std::function<bool(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result)>;

  enum class Kind {
    kMessageOnly,  // cheapest; but broadcasts to top-level windows never reach it
    kTopLevel,     // hidden, but a top-level window: it hears broadcasts ("TaskbarCreated")
  };

  MessageWindow(Kind kind, Handler on_message);
  ~MessageWindow() = default;
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  // Null when the system refused the window.
  HWND Handle() const { return window_.get(); }

 private:
  LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

  Handler on_message_;
  RoutedWindow window_;
};

}  // namespace tavimora::win32
