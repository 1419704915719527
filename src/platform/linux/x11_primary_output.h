#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/change_notices.h"
#include "platform/linux/x11_connection.h"
#include "platform/window.h"

typedef struct _XDisplay Display;

namespace tavimora::linux_platform {

// Where the primary screen lies on the X desktop, as RandR 1.3 names it: the primary output's
// rectangle; where no output is primary or the primary one is off, the first output that is
// on, as X desktops take it. Empty when all are off; the whole root where the server names no
// output. Asks the server: several round trips, inside an error trap of its own.
Rect PrimaryOutputBounds(Display* display);

// The primary screen's place, looked up when the connection opens and again whenever RandR
// tells of a change of the monitor setup.
class X11PrimaryOutput : private X11Connection::Listener {
 public:
  // `connection` must outlive the watch.
  explicit X11PrimaryOutput(X11Connection& connection);
  ~X11PrimaryOutput() override;
  X11PrimaryOutput(const X11PrimaryOutput&) = delete;
  X11PrimaryOutput& operator=(const X11PrimaryOutput&) = delete;

  // As last told by the server; nullopt before the connection is open or without RandR 1.3.
  std::optional<Rect> Bounds() const { return bounds_; }
  // Calls `on_change` whenever Bounds() has changed, its first answer included. nullptr when
  // the connection is read only when asked, or open and without RandR 1.3.
  std::unique_ptr<ChangeNotices> NotifyChanges(std::function<void()> on_change);

 private:
  void Opened() override;
  void Note(XEvent& event) override;
  void Tell() override;
  bool Listened() const override { return changes_.Listened(); }
  void Follow();

  X11Connection& x_;
  int randr_event_base_ = -1;
  std::optional<Rect> bounds_;
  bool screens_changed_ = false;
  bool untold_ = false;
  NoticeList changes_{[this](bool) { x_.UpdateReading(); }};
};

}  // namespace tavimora::linux_platform
