#pragma once

#include <QMetaObject>
#include <QObject>
#include <QRect>
#include <functional>

namespace tavimora::qt {

// The primary screen's rectangle in the desktop's pixels; empty while there is no screen.
// On X11 it is the RandR primary output's, or the first active output's where none is set.
QRect PrimaryScreenRect();

// Calls `changed` when the primary screen becomes another one, moves or changes size. The
// toolkit hears of it from the window system's own events: nothing is polled.
class PrimaryScreenWatch {
 public:
  explicit PrimaryScreenWatch(std::function<void()> changed);
  PrimaryScreenWatch(const PrimaryScreenWatch&) = delete;
  PrimaryScreenWatch& operator=(const PrimaryScreenWatch&) = delete;

 private:
  void Follow();

  std::function<void()> changed_;
  // Ends every connection with the watch.
  QObject context_;
  QMetaObject::Connection geometry_;
};

}  // namespace tavimora::qt
