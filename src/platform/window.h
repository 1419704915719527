#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/change_notices.h"
#include "platform/geometry.h"
#include "platform/tray_icon.h"

namespace tavimora {

namespace scene {
class Scene;
}

struct WindowOptions {
  std::string title;
  int width = 0;
  int height = 0;
  bool stay_on_top = false;
  bool transparent_for_input = false;  // never takes the mouse
};

// A frameless, per-pixel translucent top-level window that shows a scene and feeds the
// scene its mouse input. It has no taskbar entry. Its left and top are in screen pixels from
// the primary screen's top-left corner, and it shows only the part of it that lies on the
// primary screen.
class Window {
 public:
  virtual ~Window() = default;
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  virtual void Move(int left, int top) = 0;
  virtual int Width() const = 0;  // outer size
  virtual int Height() const = 0;
  virtual bool IsVisible() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Raise() = 0;  // to the top of its z-order band
  virtual void BringToForeground() = 0;
  virtual bool IsForeground() const = 0;
  // Calls `on_change` on the user-interface thread whenever IsForeground() may have changed,
  // perhaps also when it has not, until the subscription is destroyed; the call may come from
  // within a call of this interface. nullptr where the platform cannot tell: then only asking
  // again and again finds a change.
  virtual std::unique_ptr<ChangeNotices> NotifyForegroundChanges(std::function<void()> on_change) {
    (void)on_change;
    return nullptr;
  }
};

// The window in front, as the full-screen guard sees it. Its rectangle is in the same pixels
// as window positions, so it compares with DesktopRect.
struct ForegroundWindow {
  // The desktop's own windows, which never count as a full-screen program whatever their
  // size; each platform knows its own: on X11 the root and windows of the desktop type, on
  // Windows the desktop window, the shell's window and windows of the class "WorkerW"
  // (exactly, letter case included).
  bool is_desktop = false;
  Rect rect;  // may be left empty for the desktop's own windows
};

// Screen positions are pixels from the primary screen's top-left corner, as on Windows, on
// every system: where the desktop's origin lies elsewhere (X11 with the primary screen right
// of another one), the window system translates.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // The primary screen became another one, or it moved or changed size: ScreenWidth,
  // ScreenHeight and DesktopRect answer anew, and positions already refer to it.
  std::function<void()> OnScreenChanged;

  virtual std::unique_ptr<Window> CreateWindow(scene::Scene& scene,
                                               const WindowOptions& options) = 0;
  virtual int ScreenWidth() = 0;  // primary screen, pixels
  virtual int ScreenHeight() = 0;
  virtual Rect DesktopRect() = 0;  // the primary screen's rectangle: 0, 0 at its top-left
  virtual Point CursorPos() = 0;
  // Calls `on_move` on the user-interface thread whenever CursorPos() may have changed (also
  // the drag of a window, which the pointer leads), perhaps also when it has not, until the
  // subscription is destroyed; the call may come from within a call of this interface.
  // nullptr where the platform cannot tell: then only asking again and again finds a move.
  virtual std::unique_ptr<ChangeNotices> NotifyPointerMoves(std::function<void()> on_move) {
    (void)on_move;
    return nullptr;
  }
  // nullopt when no window is in front or the query fails.
  virtual std::optional<ForegroundWindow> Foreground() = 0;
  // Calls `on_change` on the user-interface thread whenever Foreground() or DesktopRect() may
  // have changed, or another window may have come over ours (perhaps also when nothing did),
  // until the subscription is destroyed; the call may come from within a call of this
  // interface. nullptr where the platform cannot tell: then only asking again and again finds
  // a change.
  virtual std::unique_ptr<ChangeNotices> NotifyFrontChanges(std::function<void()> on_change) {
    (void)on_change;
    return nullptr;
  }
  // The icon in the notification area, showing `asset` (a 16 x 16 picture of the artwork);
  // nullptr where the desktop has no notification area: the program runs all the same.
  virtual std::unique_ptr<TrayIcon> CreateTrayIcon(const std::string& asset,
                                                   const std::string& tooltip) = 0;
};

}  // namespace tavimora
