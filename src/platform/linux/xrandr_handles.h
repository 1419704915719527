#pragma once

// Owners of what the RandR queries hand out, each freed by the call made for it.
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

}  // namespace tavimora::linux_platform
