#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/win32/gdiplus_session.h"
#include "platform/win32/message_window.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/windows_api.h"
#include "platform/window.h"

namespace tavimora::win32 {

// The program's windows on Win32: layered scene windows, the primary monitor and the
// cursor, in the program's 96-DPI pixels. Holds GDI+ started for as long as it lives: make
// it before the windows and let it outlive them. Another monitor made primary, or the primary
// one changed in size or scale, is told through OnScreenChanged, from the broadcasts of a
// change of the displays (WM_DISPLAYCHANGE) and of the work area (WM_SETTINGCHANGE with
// SPI_SETWORKAREA, which also comes when only the primary monitor was swapped). Wine tells no
// window of a change made on the X server (another output made primary): there the window in
// front, which the full-screen guard asks for twice a second, is asked along with a look at the
// primary monitor, and a change found is told from the message loop as the broadcast would be.
class Win32WindowSystem : public WindowSystem {
 public:
  Win32WindowSystem();
  ~Win32WindowSystem() override;

  std::unique_ptr<Window> CreateWindow(scene::Scene& scene, const WindowOptions& options) override;
  int ScreenWidth() override;
  int ScreenHeight() override;
  Rect DesktopRect() override;
  Point CursorPos() override;
  std::optional<ForegroundWindow> Foreground() override;
  std::unique_ptr<TrayIcon> CreateTrayIcon(const std::string& asset,
                                           const std::string& tooltip) override;

  // Every message of the windows goes to `hook` first (see MessageHook).
  void SetMessageHook(MessageHook hook) { context_.hook = std::move(hook); }

  // The hidden window that hears the broadcasts.
  HWND ScreenListener() const { return screen_listener_.Handle(); }

 private:
  void ScreenMayHaveChanged();
  // Called from within the foreground's query: the change is told later, from the loop.
  void LookForScreenChange();

  GdiplusSession gdiplus_;
  WindowContext context_;
  PrimaryMonitor announced_ = context_.primary;  // the primary monitor OnScreenChanged told last
  // Top-level, though never shown: broadcasts reach only those.
  MessageWindow screen_listener_;
  bool screen_check_posted_ = false;
};

}  // namespace tavimora::win32
