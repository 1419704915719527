#pragma once

// What the RandR clients share: owners of what the queries hand out, each freed by the call
// made for it, and the events that tell of a change of the monitor setup.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "platform/linux/unique_handle.h"

namespace tavimora::linux_platform {

using ScreenResources = UniquePointer<XRRScreenResources, XRRFreeScreenResources>;
using OutputInfo = UniquePointer<XRROutputInfo, XRRFreeOutputInfo>;
using CrtcInfo = UniquePointer<XRRCrtcInfo, XRRFreeCrtcInfo>;
using CrtcGamma = UniquePointer<XRRCrtcGamma, XRRFreeGamma>;

// The monitor setup changes rarely, and only this mask of RandR events tells of it.
inline constexpr int kSetupChangeMask =
    RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask;

// The event base of RandR on `display` when it speaks 1.3, the version that names the
// primary output and reads the screen's resources without probing; else -1.
inline int Randr13EventBase(Display* display) {
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(display, &event_base, &error_base) ||
      !XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 3)) {
    return -1;
  }
  return event_base;
}

// Whether `event`, as the connection read it (see X11Connection::ReadEvents), tells of a change
// of the monitor setup.
inline bool IsSetupChange(const XEvent& event, int randr_event_base) {
  const int type = event.type - randr_event_base;
  return randr_event_base >= 0 && (type == RRScreenChangeNotify || type == RRNotify);
}

}  // namespace tavimora::linux_platform
