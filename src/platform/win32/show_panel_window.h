#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace tavimora::win32 {

// A hidden top-level window with the main window's title, where later starts deliver their
// show-panel message. FindWindow looks at top-level windows only, so a message-only window
// would not be found. It takes the main window's place until the main window is a Win32
// window of its own: then the main window's procedure hands the same message to the same
// handler, and this stand-in goes, since FindWindow would pick either of two windows with
// one title.
class ShowPanelWindow {
 public:
  // Calls `on_message` for each `message` that reaches the window, on the thread that made it;
  // that thread's message loop delivers them.
  ShowPanelWindow(const std::string& title, std::uint32_t message,
                  std::function<void()> on_message);
  ~ShowPanelWindow();
  ShowPanelWindow(const ShowPanelWindow&) = delete;
  ShowPanelWindow& operator=(const ShowPanelWindow&) = delete;

  // Null when the system refused the window.
  HWND Handle() const { return window_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  std::uint32_t message_;
  std::function<void()> on_message_;
  HWND window_ = nullptr;
};

}  // namespace tavimora::win32
