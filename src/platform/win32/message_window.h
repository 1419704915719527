#pragma once

#include <windows.h>

#include <functional>

namespace tavimora::win32 {

// A window that is never shown, for messages only: timer ticks, the tray icon's callbacks.
// Its procedure hands every message to `on_message` first; what that leaves goes on to the
// system's default handling. Messages reach it through the message loop of the thread that
// made it.
class MessageWindow {
 public:
  // Decides about one message: true when handled, with `result` set.
  using Handler = std::function<bool(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result)>;

  enum class Kind {
    kMessageOnly,  // cheapest; but broadcasts to top-level windows never reach it
    kTopLevel,     // hidden, but a top-level window: it hears broadcasts ("TaskbarCreated")
  };

  MessageWindow(Kind kind, Handler on_message);
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  // Null when the system refused the window.
  HWND Handle() const { return window_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  Handler on_message_;
  HWND window_ = nullptr;
};

}  // namespace tavimora::win32
