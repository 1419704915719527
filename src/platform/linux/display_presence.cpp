/*
 * Checks whether an X display can be reached before the toolkit starts, returning a message for a
 * person when it cannot. The check is skipped when QT_QPA_PLATFORM is set or the session is
 * Wayland.
 */
#include "platform/linux/display_presence.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "platform/linux/session_type.h"

namespace tavimora::linux_platform {
namespace {

// An empty value counts as unset.
bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

}  // namespace

std::optional<std::string> MissingDisplay() {
  if (IsSet("QT_QPA_PLATFORM") || IsWaylandSession()) return std::nullopt;
  constexpr const char* kWhatToDo =
      " Start Tavimora from within a desktop session, or set DISPLAY to a running X server.";
  if (!IsSet("DISPLAY")) {
    return std::string(
               "Tavimora cannot start: there is no display to show it on (DISPLAY is "
               "not set).") +
           kWhatToDo;
  }
  // One short connection: the toolkit's own would abort the program where this one fails.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    // DISPLAY is non-empty here, as the check above returned otherwise.
    return std::string("Tavimora cannot start: the display ") + std::getenv("DISPLAY") +
           " cannot be opened (no X server answers there, or it lets nobody in)." + kWhatToDo;
  }
  XCloseDisplay(display);
  return std::nullopt;
}

}  // namespace tavimora::linux_platform
