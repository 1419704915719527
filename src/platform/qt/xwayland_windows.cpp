/*
 * Points Qt at X11 in a Wayland session when DISPLAY is set and the user chose no platform.
 */
#include "platform/qt/xwayland_windows.h"

#include <cstdlib>

#include "platform/linux/session_type.h"

namespace tavimora::qt {
namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

}  // namespace

void KeepWindowsOnXwayland() {
  if (!linux_platform::IsWaylandSession() || IsSet("QT_QPA_PLATFORM") || !IsSet("DISPLAY")) return;
  // Overwrite flag 0 keeps any value already set.
  setenv("QT_QPA_PLATFORM", "xcb", 0);
}

}  // namespace tavimora::qt
