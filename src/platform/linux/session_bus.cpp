#include "platform/linux/session_bus.h"

#include <cstdlib>

namespace tavimora::linux_platform {

void KeepFromLaunchingASessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return;
  // A bus address that names no bus: the library answers at once that there is none rather
  // than launching one (an empty address counts as none given).
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace tavimora::linux_platform
