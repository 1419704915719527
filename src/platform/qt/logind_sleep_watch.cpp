#include "platform/qt/logind_sleep_watch.h"

#include <QDBusConnection>

namespace tavimora::qt {

LogindSleepWatch::LogindSleepWatch(std::function<void()> woke, DebugOutput& debug)
    : woke_(std::move(woke)) {
  QDBusConnection bus = QDBusConnection::systemBus();
  // Only logind's own name may tell of sleep: the bus checks the sender for us.
  if (!bus.isConnected() || !bus.connect("org.freedesktop.login1", "/org/freedesktop/login1",
                                         "org.freedesktop.login1.Manager", "PrepareForSleep", this,
                                         SLOT(PrepareForSleep(bool)))) {
    debug.Write(
        "No system bus to hear of sleep: after the machine wakes, the filter comes "
        "back with the next change of level.");
  }
}

void LogindSleepWatch::PrepareForSleep(bool going_to_sleep) {
  if (!going_to_sleep) woke_();
}

}  // namespace tavimora::qt
