#pragma once

#include <QMetaObject>
#include <QObject>
#include <QRect>
#include <functional>
#include <memory>

#include "platform/change_notices.h"

namespace tavimora::linux_platform {
class X11Desktop;
}

namespace tavimora::qt {

// Where the primary screen lies on the desktop, and a notice when it moves or changes size,
// another screen becoming primary included; nothing is polled. On X11 RandR tells it through
// the desktop's connection once that is open, since Qt's screens keep an old place when the
// primary output is turned off and the other one moves into its place in the same change.
// Before (the first window is drawn before the connection opens) and elsewhere (Qt's
// offscreen platform, or without RandR 1.3) Qt's screens tell it.
class PrimaryScreen {
 public:
  // `desktop`, if given, must outlive the screen.
  explicit PrimaryScreen(linux_platform::X11Desktop* desktop);
  ~PrimaryScreen();
  PrimaryScreen(const PrimaryScreen&) = delete;
  PrimaryScreen& operator=(const PrimaryScreen&) = delete;

  // In the desktop's pixels; empty while no screen is on.
  QRect Rect() const;
  std::unique_ptr<ChangeNotices> NotifyChanges(std::function<void()> on_change);

 private:
  void FollowQtPrimary();
  // Tells of a change of Rect() since it was last told.
  void Follow();

  NoticeList changes_;
  QRect told_;
  linux_platform::X11Desktop* x11_ = nullptr;
  std::unique_ptr<ChangeNotices> x11_changes_;
  QObject context_;  // ends the connections to Qt's screens with this object
  QMetaObject::Connection geometry_;
};

}  // namespace tavimora::qt
