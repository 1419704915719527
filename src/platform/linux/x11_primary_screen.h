#pragma once

#include <functional>
#include <memory>

#include "platform/linux/read_watch.h"
#include "platform/window.h"

namespace tavimora::linux_platform {

// Where the primary screen lies on the X desktop, as RandR tells it, on a connection of its
// own that is read only when the X server reports a change of the screens.
class X11PrimaryScreen {
 public:
  // nullptr without an X display or RandR 1.3, which names the primary output. `on_change` is
  // called from the event loop whenever Bounds() has changed.
  static std::unique_ptr<X11PrimaryScreen> Connect(const WatchReadable& watch_readable,
                                                   std::function<void()> on_change);
  ~X11PrimaryScreen();
  X11PrimaryScreen(const X11PrimaryScreen&) = delete;
  X11PrimaryScreen& operator=(const X11PrimaryScreen&) = delete;

  // The primary output's rectangle on the desktop; where no output is primary or the primary
  // one is off, the first output that is on, as X desktops take it. Empty when all are off;
  // the whole root where the server names no output.
  Rect Bounds() const;

 private:
  struct Connection;
  explicit X11PrimaryScreen(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> x_;
};

}  // namespace tavimora::linux_platform
