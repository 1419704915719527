#include "platform/linux/x11_display_gamma.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/linux/gamma_resampling.h"
#include "platform/linux/session_type.h"
#include "platform/linux/x11_error_trap.h"

namespace tavimora::linux_platform {
namespace {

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

RRCrtc PrimaryCrtc(Display* display) {
  const Window root = DefaultRootWindow(display);
  const std::unique_ptr<XRRScreenResources, ResourcesFree> resources(
      XRRGetScreenResourcesCurrent(display, root));
  if (!resources) return 0;
  if (const RROutput primary = XRRGetOutputPrimary(display, root); primary != 0) {
    const std::unique_ptr<XRROutputInfo, OutputInfoFree> output(
        XRRGetOutputInfo(display, resources.get(), primary));
    if (output && output->crtc != 0) return output->crtc;
  }
  for (int i = 0; i < resources->ncrtc; ++i) {
    const std::unique_ptr<XRRCrtcInfo, CrtcInfoFree> crtc(
        XRRGetCrtcInfo(display, resources.get(), resources->crtcs[i]));
    if (crtc && crtc->mode != 0) return resources->crtcs[i];
  }
  return 0;
}

std::span<std::uint16_t> Curve(unsigned short* values, int size) {
  static_assert(sizeof(unsigned short) == sizeof(std::uint16_t));
  return {reinterpret_cast<std::uint16_t*>(values), static_cast<std::size_t>(size)};
}

}  // namespace

struct X11DisplayGamma::Connection {
  explicit Connection(Display* opened) : display(opened) {}
  ~Connection() { CloseX11Display(display); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* display;
};

X11DisplayGamma::X11DisplayGamma(DebugOutput& debug) {
  if (IsWaylandSession()) {
    debug.Write(
        "This is a Wayland session: the compositor ignores X11 gamma changes, so the "
        "filter cannot change the colours of the screen.");
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    debug.Write(std::string("Could not connect to the X display '") + (name ? name : "") +
                "': the filter cannot change the colours of the screen.");
    return;
  }
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (!XRRQueryExtension(display, &event_base, &error_base) ||
      !XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 3)) {
    debug.Write(
        "The X server offers no RandR 1.3: the filter cannot change the colours of "
        "the screen.");
    XCloseDisplay(display);
    return;
  }
  connection_ = std::make_unique<Connection>(display);
}

X11DisplayGamma::~X11DisplayGamma() = default;

namespace {

// The primary display's CRTC and the length of its gamma curves; a CRTC of 0 when there is
// none with a curve to set.
std::pair<RRCrtc, int> PrimaryCrtcWithGamma(Display* display) {
  const RRCrtc crtc = PrimaryCrtc(display);
  if (crtc == 0) return {0, 0};
  const int size = XRRGetCrtcGammaSize(display, crtc);
  if (size <= 0) return {0, 0};
  return {crtc, size};
}

}  // namespace

bool X11DisplayGamma::ReadRamp(GammaRamp& ramp) {
  if (!connection_) return false;
  Display* display = connection_->display;
  X11ErrorTrap trap(display);
  const auto [crtc, size] = PrimaryCrtcWithGamma(display);
  if (crtc == 0) return false;
  const std::unique_ptr<XRRCrtcGamma, GammaFree> gamma(XRRGetCrtcGamma(display, crtc));
  if (!gamma || gamma->size != size || trap.Failed()) return false;
  CurveToRamp(Curve(gamma->red, size), ramp.red);
  CurveToRamp(Curve(gamma->green, size), ramp.green);
  CurveToRamp(Curve(gamma->blue, size), ramp.blue);
  return true;
}

bool X11DisplayGamma::SetRamp(const GammaRamp& ramp) {
  if (!connection_) return false;
  Display* display = connection_->display;
  X11ErrorTrap trap(display);
  const auto [crtc, size] = PrimaryCrtcWithGamma(display);
  if (crtc == 0) return false;
  const std::unique_ptr<XRRCrtcGamma, GammaFree> gamma(XRRAllocGamma(size));
  if (!gamma) return false;
  RampToCurve(ramp.red, Curve(gamma->red, size));
  RampToCurve(ramp.green, Curve(gamma->green, size));
  RampToCurve(ramp.blue, Curve(gamma->blue, size));
  XRRSetCrtcGamma(display, crtc, gamma.get());
  return !trap.SyncAndFailed();  // the one request without a reply
}

}  // namespace tavimora::linux_platform
