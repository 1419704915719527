#pragma once

#include <string>

namespace tavimora::linux_platform {

// The session bus's address as the program uses it: $DBUS_SESSION_BUS_ADDRESS when it names
// one; else the user's bus that a systemd user session keeps at $XDG_RUNTIME_DIR/bus, when
// that is a socket of the current user; else "disabled:", an address that names no bus.
std::string SessionBusAddress();

// Without a named session bus the D-Bus library starts one of its own on the first look for
// the desktop's services (the accessibility bus, the tray's watcher): dbus-launch and a
// dbus-daemon that stay behind when the program ends. A systemd user session runs the user's
// bus without naming it in the environment, and the library does not look there once told
// anything: the program, and what it starts, uses that bus when it is there and looks for
// none otherwise. Call before the toolkit starts.
void NameTheSessionBus();

}  // namespace tavimora::linux_platform
