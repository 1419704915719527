/*
 * Reports a Wayland session when WAYLAND_DISPLAY is set and non-empty, or when XDG_SESSION_TYPE is
 * exactly "wayland".
 */
#include "platform/linux/session_type.h"

#include <cstdlib>
#include <string_view>

namespace tavimora::linux_platform {

bool IsWaylandSession() {
  const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
  const char* session_type = std::getenv("XDG_SESSION_TYPE");
  return (wayland_display != nullptr && wayland_display[0] != '\0') ||
         (session_type != nullptr && std::string_view(session_type) == "wayland");
}

}  // namespace tavimora::linux_platform
