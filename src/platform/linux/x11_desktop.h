#pragma once

#include <memory>
#include <optional>

#include "platform/change_notices.h"
#include "platform/linux/read_watch.h"
#include "platform/window.h"

namespace tavimora::linux_platform {

// The few questions the front end asks the X server directly, on a connection of its own:
// what is in front, is our window in front, is a compositing manager running, where is the
// primary screen. A Win32 build
// answers the same questions with its own file. The answers come from what the X server last
// reported about the windows in front, so asking costs no round trip while nothing changes.
class X11Desktop {
 public:
  // nullptr when there is no X display (offscreen, Wayland without XWayland). With
  // `watch_readable` the connection is read as soon as the X server tells of a change, for the
  // notices below; without it, only when asked.
  static std::unique_ptr<X11Desktop> Connect(WatchReadable watch_readable = {});
  ~X11Desktop();
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  // The window that has the keyboard: the window manager's active window or, where no window
  // manager runs, the input focus. 0 when none.
  unsigned long ActiveWindow();
  // The foreground window as the full-screen guard needs it; nullopt when none or on error.
  std::optional<ForegroundWindow> Foreground();
  // Whether `window` (a top-level window of ours) or a window inside it is in front.
  bool IsActive(unsigned long window);
  // Whether `window` (a top-level window of ours) is the top of the window manager's stacking,
  // as it last named it; false where no window manager names it.
  bool IsOnTop(unsigned long window);
  // Asks the window manager to activate `window` on behalf of the user, which focus-stealing
  // rules honour where an application's own request is ignored.
  void RequestActivation(unsigned long window);
  // Whether a compositing manager blends translucent windows; without one, per-pixel alpha
  // shows as black and windows need a shape instead.
  bool HasCompositor();

  // Where the primary screen lies on the desktop, as RandR tells it (see PrimaryOutputBounds),
  // as last told by the server; nullopt without RandR 1.3, which names the primary output.
  std::optional<Rect> PrimaryBounds() const;

  // Calls `on_change` whenever the answers above about the window in front may have changed:
  // another active window, its move, size or state, the screen's size, and any restacking
  // of the window manager's windows, which may have put one over ours.
  // nullptr when the connection is read only when asked.
  std::unique_ptr<ChangeNotices> NotifyFrontChanges(std::function<void()> on_change);
  // Calls `on_move` at every move of the pointer anywhere on the screen, the moves of a drag
  // included, from the input extension's raw motion (no grab), chosen only while somebody
  // listens. nullptr without the input extension 2.0 or when the connection is read only when
  // asked.
  std::unique_ptr<ChangeNotices> NotifyPointerMoves(std::function<void()> on_move);
  // Calls `on_change` whenever PrimaryBounds() has changed. nullptr without RandR 1.3 or when
  // the connection is read only when asked.
  std::unique_ptr<ChangeNotices> NotifyPrimaryChanges(std::function<void()> on_change);

 private:
  struct Connection;
  explicit X11Desktop(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> x_;
};

}  // namespace tavimora::linux_platform
