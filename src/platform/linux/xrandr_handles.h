#pragma once

// What the RandR clients share: owners of what the queries hand out, each freed by the call
// made for it, and the reading of the events that tell of a change of the monitor setup.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>

namespace tavimora::linux_platform {

struct ResourcesFree {
  void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};
struct OutputInfoFree {
  void operator()(XRROutputInfo* info) const { XRRFreeOutputInfo(info); }
};
struct CrtcInfoFree {
  void operator()(XRRCrtcInfo* info) const { XRRFreeCrtcInfo(info); }
};
struct GammaFree {
  void operator()(XRRCrtcGamma* gamma) const { XRRFreeGamma(gamma); }
};

// Reads the events queued on `display` (the socket read as the XEventsQueued `mode` says),
// keeping Xlib's idea of the screen current; true when one told of a change of the monitor
// setup.
inline bool ReadRandrChanges(Display* display, int randr_event_base, int mode) {
  bool changed = false;
  while (XEventsQueued(display, mode) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    XRRUpdateConfiguration(&event);
    const int type = event.type - randr_event_base;
    if (type == RRScreenChangeNotify || type == RRNotify) changed = true;
  }
  return changed;
}

}  // namespace tavimora::linux_platform
