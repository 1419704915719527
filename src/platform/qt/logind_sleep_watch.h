#pragma once

#include <QObject>
#include <functional>

#include "platform/debug_output.h"

namespace tavimora::qt {

// Calls `woke` from the event loop each time the machine has woken from sleep, as logind
// tells on the system bus with PrepareForSleep(false). Drivers put their own gamma ramps back
// on resume, so whoever keeps a ramp on the screen needs to hear of it. Without a system bus
// it calls nothing. The bus is found as D-Bus finds it ($DBUS_SYSTEM_BUS_ADDRESS, else the
// system's own socket).
class LogindSleepWatch : public QObject {
  Q_OBJECT

 public:
  LogindSleepWatch(std::function<void()> woke, DebugOutput& debug);

 private slots:
  void PrepareForSleep(bool going_to_sleep);

 private:
  std::function<void()> woke_;
};

}  // namespace tavimora::qt
