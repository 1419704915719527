#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/change_notices.h"
#include "platform/linux/read_watch.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_front_window.h"
#include "platform/linux/x11_pointer_moves.h"
#include "platform/linux/x11_primary_output.h"
#include "platform/window.h"

namespace tavimora::linux_platform {

// The few questions the front end asks the X server directly, on the platform's shared
// connection: what is in front, is our window in front, where is the primary screen. A Win32
// build answers the same questions with its own file. The answers come from what the X server
// last reported, so asking costs no round trip while nothing changes. The questions about the
// window in front open the connection when it is not open yet; the others wait for it.
class X11Desktop {
 public:
  // On `connection`, which must outlive the desktop.
  explicit X11Desktop(X11Connection& connection);
  // On a connection of its own, opened now: nullptr when there is no X display (offscreen,
  // Wayland without XWayland). With `watch_readable` the connection is read as soon as the X
  // server tells of a change, for the notices below; without it, only when asked.
  static std::unique_ptr<X11Desktop> Connect(WatchReadable watch_readable = {});
  ~X11Desktop();
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  // The window that has the keyboard: the window manager's active window or, where no window
  // manager runs, the input focus. 0 when none.
  unsigned long ActiveWindow() { return front_.ActiveWindow(); }
  // The foreground window as the full-screen guard needs it; nullopt when none or on error.
  std::optional<ForegroundWindow> Foreground() { return front_.Foreground(); }
  // Whether `window` (a top-level window of ours) or a window inside it is in front.
  bool IsActive(unsigned long window) { return front_.IsActive(window); }
  // Whether `window` (a top-level window of ours) is the top of the window manager's stacking,
  // as it last named it; false where no window manager names it, and before the connection is
  // open.
  bool IsOnTop(unsigned long window) { return front_.IsOnTop(window); }
  // Asks the window manager to activate `window` on behalf of the user, which focus-stealing
  // rules honour where an application's own request is ignored.
  void RequestActivation(unsigned long window) { front_.RequestActivation(window); }

  // Where the primary screen lies on the desktop, as RandR tells it (see PrimaryOutputBounds),
  // as last told by the server; nullopt before the connection is open or without RandR 1.3,
  // which names the primary output.
  std::optional<Rect> PrimaryBounds() const { return primary_.Bounds(); }

  // Calls `on_change` whenever the answers above about the window in front may have changed:
  // another active window, its move, size or state, the screen's size, and any restacking
  // of the window manager's windows, which may have put one over ours.
  // nullptr when the connection is read only when asked.
  std::unique_ptr<ChangeNotices> NotifyFrontChanges(std::function<void()> on_change) {
    return front_.NotifyChanges(std::move(on_change));
  }
  // Calls `on_move` at every move of the pointer anywhere on the screen (see X11PointerMoves).
  std::unique_ptr<ChangeNotices> NotifyPointerMoves(std::function<void()> on_move) {
    return pointer_.Notify(std::move(on_move));
  }
  // Calls `on_change` whenever PrimaryBounds() has changed, its first answer included. nullptr
  // when the connection is read only when asked, or open and without RandR 1.3.
  std::unique_ptr<ChangeNotices> NotifyPrimaryChanges(std::function<void()> on_change) {
    return primary_.NotifyChanges(std::move(on_change));
  }

 private:
  X11Desktop(std::unique_ptr<X11Connection> own, X11Connection& connection);

  std::unique_ptr<X11Connection> own_connection_;
  X11FrontWindow front_;
  X11PointerMoves pointer_;
  X11PrimaryOutput primary_;
};

}  // namespace tavimora::linux_platform
