#pragma once

#include <QMetaObject>
#include <QObject>
#include <QRect>
#include <functional>
#include <memory>

#include "platform/change_notices.h"

namespace tavimora::linux_platform {
class X11PrimaryScreen;
}

namespace tavimora::qt {

// Where the primary screen lies on the desktop, and a notice when another screen becomes
// primary or it moves or changes size; nothing is polled. On X11 RandR tells it on a
// connection of its own, since Qt's screens keep an old place when the primary output is
// turned off and the other one moves into its place in the same change. Elsewhere (Qt's
// offscreen platform) Qt's screens tell it.
class PrimaryScreen {
 public:
  PrimaryScreen();
  ~PrimaryScreen();
  PrimaryScreen(const PrimaryScreen&) = delete;
  PrimaryScreen& operator=(const PrimaryScreen&) = delete;

  // In the desktop's pixels; empty while no screen is on.
  QRect Rect() const;
  std::unique_ptr<ChangeNotices> NotifyChanges(std::function<void()> on_change);

 private:
  void FollowQtPrimary();

  NoticeList changes_;
  std::unique_ptr<linux_platform::X11PrimaryScreen> x11_;
  QObject context_;  // ends the connections to Qt's screens with this object
  QMetaObject::Connection geometry_;
};

}  // namespace tavimora::qt
