#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/change_notices.h"
#include "platform/win32/front_event_hooks.h"
#include "platform/win32/gdiplus_session.h"
#include "platform/win32/message_window.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/windows_api.h"
#include "platform/window.h"

namespace tavimora::win32 {

// The program's windows on Win32: layered scene windows, the primary monitor and the
// cursor, in the program's 96-DPI pixels. Holds GDI+ started for as long as it lives: make
// it before the windows and let it outlive them. The primary monitor is kept as last looked
// up: another monitor made primary, or the primary one changed in size or scale, is looked up
// and told through OnScreenChanged from the broadcasts of a change of the displays
// (WM_DISPLAYCHANGE) and of the work area (WM_SETTINGCHANGE with SPI_SETWORKAREA, which also
// comes when only the primary monitor was swapped); a window moved to another scale looks it
// up at its WM_DPICHANGED. The window in front is told through the system's window events
// (FrontEventHooks) where the system sends them. Wine sends neither those nor a broadcast for a
// change made on the X server (another output made primary): there the full-screen guard asks
// for the window in front twice a second, every fourth time along with a look at the primary
// monitor, and a change found is told from the message loop as the broadcast would be.
class Win32WindowSystem : public WindowSystem {
 public:
  // `front_events`: whether to wait for the system's window events about the window in front
  // (NotifyFrontChanges) rather than be asked.
  explicit Win32WindowSystem(bool front_events = SystemSendsFrontEvents());
  ~Win32WindowSystem() override;

  std::unique_ptr<Window> CreateWindow(scene::Scene& scene, const WindowOptions& options) override;
  int ScreenWidth() override;
  int ScreenHeight() override;
  Rect DesktopRect() override;
  Point CursorPos() override;
  std::optional<ForegroundWindow> Foreground() override;
  std::unique_ptr<ChangeNotices> NotifyFrontChanges(std::function<void()> on_change) override;
  std::unique_ptr<TrayIcon> CreateTrayIcon(const std::string& asset,
                                           const std::string& tooltip) override;

  // Every message of the windows goes to `hook` first (see MessageHook).
  void SetMessageHook(MessageHook hook) { context_.hook = std::move(hook); }

  // The hidden window that hears the broadcasts.
  HWND ScreenListener() const { return screen_listener_.Handle(); }

 private:
  void ScreenMayHaveChanged();
  // Counts a change in front for the windows' raises, and tells the listeners.
  void FrontChanged();
  // Called from within the foreground's query: the change is told later, from the loop.
  void LookForScreenChange();

  const bool front_events_;
  GdiplusSession gdiplus_;
  WindowContext context_;
  PrimaryMonitor announced_ = context_.primary;  // the primary monitor OnScreenChanged told last
  // Top-level, though never shown: broadcasts reach only those.
  MessageWindow screen_listener_;
  bool screen_check_posted_ = false;
  int ticks_since_look_ = 0;
  // The window last in front and whether it is one of the desktop's own: a window keeps its
  // class, and the guard asks about the same window again and again.
  HWND foreground_ = nullptr;
  bool foreground_is_desktop_ = false;
  RECT foreground_rect_{};  // where the window in front lay at the last query, physical pixels
  // The hooks run while somebody listens.
  std::unique_ptr<FrontEventHooks> front_hooks_;
  NoticeList front_changes_{[this](bool listened) {
    front_hooks_ = listened ? std::make_unique<FrontEventHooks>([this] { FrontChanged(); })
                            : nullptr;
  }};
};

}  // namespace tavimora::win32
