#pragma once

namespace tavimora::linux_platform {

// Without a session bus the D-Bus library starts one of its own on the first look for the
// desktop's services (the accessibility bus, the tray's watcher): dbus-launch and a
// dbus-daemon that stay behind when the program ends. No session bus means no such services
// to find, so the program, and what it starts, looks for none. Call before the toolkit starts.
void KeepFromLaunchingASessionBus();

}  // namespace tavimora::linux_platform
