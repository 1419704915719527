#include "platform/win32/win32_tray_icon.h"

#include <shellapi.h>

#include "platform/win32/failure_report.h"
#include "platform/win32/mouse_messages.h"
#include "platform/win32/wide_text.h"
#include "windows/resource_ids.h"

namespace tavimora::win32 {
namespace {

IconHandle LoadTrayPicture() {
  // The size the notification area shows at this scale; the resource holds a picture drawn
  // for each common one.
  return IconHandle(static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(TAVIMORA_TRAY_ICON), IMAGE_ICON,
                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR)));
}

}  // namespace

Win32TrayIcon::Win32TrayIcon(const std::string& tooltip)
    : taskbar_created_(RegisterWindowMessageW(L"TaskbarCreated")),
      picture_(LoadTrayPicture()),
      tooltip_(Utf8ToWide(tooltip)),
      // Top-level, though never shown: the restarted taskbar's message is a broadcast.
      window_(MessageWindow::Kind::kTopLevel,
              [this](UINT message, WPARAM, LPARAM lparam, LRESULT& result) {
                result = 0;
                return HandleMessage(message, lparam);
              }) {
  Add();
}

Win32TrayIcon::~Win32TrayIcon() {
  NOTIFYICONDATAW data = IconData();
  Shell_NotifyIconW(NIM_DELETE, &data);
}

std::optional<MouseButton> Win32TrayIcon::ButtonFor(UINT mouse_message) {
  // Not a double click's second press, a release or a move.
  const std::optional<MouseMessage> mouse = ReadMouseMessage(mouse_message);
  if (!mouse || mouse->act != MouseAct::kPress) return std::nullopt;
  return mouse->button;
}

bool Win32TrayIcon::HandleMessage(UINT message, LPARAM lparam) {
  if (message == kCallbackMessage) {
    // Without a chosen notify version the shell puts the mouse message in lparam, and the
    // balloon's events beside them.
    if (static_cast<UINT>(lparam) == NIN_BALLOONUSERCLICK) {
      if (OnNoticeClicked) OnNoticeClicked();
      return true;
    }
    const auto button = ButtonFor(static_cast<UINT>(lparam));
    if (button && OnMouseDown) OnMouseDown(*button);
    return true;
  }
  if (message == taskbar_created_ && taskbar_created_ != 0) {
    Add();
    return true;
  }
  return false;
}

NOTIFYICONDATAW Win32TrayIcon::IconData() const {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window_.Handle();
  data.uID = kIconId;
  return data;
}

void Win32TrayIcon::ShowNotice(const std::string& title, const std::string& text) {
  if (window_.Handle() == nullptr) return;
  NOTIFYICONDATAW data = IconData();
  data.uFlags = NIF_INFO;
  data.dwInfoFlags = NIIF_INFO;
  // The shell keeps both in fixed fields; longer ones are cut.
  Utf8ToWide(title).copy(data.szInfoTitle, std::size(data.szInfoTitle) - 1);
  Utf8ToWide(text).copy(data.szInfo, std::size(data.szInfo) - 1);
  if (!Shell_NotifyIconW(NIM_MODIFY, &data)) {
    static SayOnce said;
    ReportFailureOnce(said, "Showing a notice at the tray icon (Shell_NotifyIconW)");
  }
}

void Win32TrayIcon::SetTooltip(const std::string& text) {
  tooltip_ = Utf8ToWide(text);
  if (window_.Handle() == nullptr) return;
  NOTIFYICONDATAW data = IconData();
  data.uFlags = NIF_TIP;
  tooltip_.copy(data.szTip, std::size(data.szTip) - 1);
  // An icon the shell does not hold yet gets the text when it is added.
  Shell_NotifyIconW(NIM_MODIFY, &data);
}

void Win32TrayIcon::Add() {
  if (window_.Handle() == nullptr) return;
  NOTIFYICONDATAW data = IconData();
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kCallbackMessage;
  data.hIcon = picture_.get();
  // The shell keeps the tooltip in a fixed field; a longer one is cut.
  tooltip_.copy(data.szTip, std::size(data.szTip) - 1);
  // No taskbar yet (the program started before the shell) is no error: the taskbar's
  // "TaskbarCreated" brings the icon in once it is there. The shell also sends that message
  // when the icons are still there (after a change of scale, say): then the icon is renewed.
  if (!Shell_NotifyIconW(NIM_ADD, &data) && !Shell_NotifyIconW(NIM_MODIFY, &data)) {
    static SayOnce said;
    ReportFailureOnce(said, "Adding the tray icon (Shell_NotifyIconW)");
  }
}

}  // namespace tavimora::win32
