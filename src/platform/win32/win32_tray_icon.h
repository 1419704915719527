#pragma once

#include <windows.h>
// The shell's icon data, which the lean system header leaves out.
#include <shellapi.h>

#include <optional>
#include <string>

#include "platform/tray_icon.h"
#include "platform/win32/message_window.h"
#include "platform/win32/unique_handle.h"

namespace tavimora::win32 {

// The notification-area icon: the tray picture of the program's resources, a tooltip and no
// menu. A press of the left, right or middle button is reported; the second press of a double
// click is not. Notices are the shell's balloon (NIF_INFO), and a click on one is reported.
// When the shell's taskbar starts again (Explorer restarted, or it came up after
// the program), the icon is added again, since the new taskbar knows nothing of it.
class Win32TrayIcon : public TrayIcon {
 public:
  // The message the shell sends to the icon's window for mouse events on the icon.
  static constexpr UINT kCallbackMessage = WM_APP + 1;

  explicit Win32TrayIcon(const std::string& tooltip);
  ~Win32TrayIcon() override;
  Win32TrayIcon(const Win32TrayIcon&) = delete;
  Win32TrayIcon& operator=(const Win32TrayIcon&) = delete;

  void ShowNotice(const std::string& title, const std::string& text) override;

  // The button a mouse message of the shell's callback stands for; none for a double click,
  // a release or a move.
  static std::optional<MouseButton> ButtonFor(UINT mouse_message);

  void SetTooltip(const std::string& text) override;

  // The hidden window that owns the icon and hears the shell.
  HWND Handle() const { return window_.Handle(); }
  // The icon's identity in the shell together with the window.
  static constexpr UINT kIconId = 1;

 private:
  bool HandleMessage(UINT message, LPARAM lparam);
  NOTIFYICONDATAW IconData() const;
  void Add();

  UINT taskbar_created_;
  IconHandle picture_;
  std::wstring tooltip_;
  // Made last: it may hear the shell as soon as it exists.
  MessageWindow window_;
};

}  // namespace tavimora::win32
