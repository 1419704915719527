#include "platform/linux/x11_display_gamma.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>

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

// The connection is the gamma's own and is read only inside its traps, so an upload's error
// can wait on the socket until the next call claims it.
struct X11DisplayGamma::Connection {
  Connection(Display* opened, int randr_event_base, DebugOutput& debug_output)
      : display(opened), event_base(randr_event_base), debug(debug_output) {
    // The CRTC and its curve length stay as they are until the monitor setup changes, which
    // these events tell.
    XRRSelectInput(display, DefaultRootWindow(display),
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  }
  ~Connection() { CloseX11Display(display); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Reads what has already arrived, without asking the server: RandR notices mark the CRTC
  // for a new look-up, and the errors of earlier requests reach the traps that live. Xlib's
  // own check of the socket costs several reads each time, so the socket is asked first; what
  // a reply brought along is drained right after that reply.
  void ReadArrivedEvents() {
    pollfd socket{ConnectionNumber(display), POLLIN, 0};
    if (poll(&socket, 1, 0) > 0) DrainArrived();
  }
  void DrainArrived() {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == event_base + RRScreenChangeNotify || event.type == event_base + RRNotify) {
        stale = true;
      }
    }
  }

  // Tells once that the last upload was refused, when `earlier` caught its error; forgets
  // the upload once the server is known to have handled it.
  void SettleLastUpload(const X11ErrorTrap& earlier) {
    if (unsettled_upload == 0) return;
    if (earlier.Failed()) {
      TellRefusal();
    } else if (LastKnownRequestProcessed(display) >= unsettled_upload) {
      unsettled_upload = 0;
    }
  }
  void TellRefusal() {
    debug.Write("The X server refused the last gamma ramp; the next one is tried afresh.");
    stale = true;  // most likely the CRTC or its curve length changed meanwhile
    unsettled_upload = 0;
  }

  // Looks the CRTC up again when it may have changed; false when there is none to set.
  bool ResolveCrtc() {
    if (!stale) return crtc != 0;
    const auto [found, size] = PrimaryCrtcWithGamma(display);
    DrainArrived();  // a change told meanwhile may have come along with the replies
    crtc = found;
    if (crtc != 0 && (!curves || curves->size != size)) curves.reset(XRRAllocGamma(size));
    if (!curves) crtc = 0;
    stale = crtc == 0;  // without one, look again next time
    return crtc != 0;
  }

  // The first request whose error has not been told yet.
  X11ErrorTrap::FromRequest Unsettled() const {
    return {unsettled_upload != 0 ? unsettled_upload : NextRequest(display)};
  }

  Display* display;
  int event_base;
  DebugOutput& debug;
  bool stale = true;
  RRCrtc crtc = 0;
  std::unique_ptr<XRRCrtcGamma, GammaFree> curves;  // sized for `crtc`, reused by every upload
  unsigned long unsettled_upload = 0;  // the serial of an upload whose answer is not known yet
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
  connection_ = std::make_unique<Connection>(display, event_base, debug);
}

X11DisplayGamma::~X11DisplayGamma() = default;

bool X11DisplayGamma::ReadRamp(GammaRamp& ramp) {
  if (!connection_) return false;
  Connection& c = *connection_;
  X11ErrorTrap earlier(c.display, c.Unsettled());
  c.ReadArrivedEvents();
  X11ErrorTrap trap(c.display, X11ErrorTrap::FromRequest{NextRequest(c.display)});
  const bool resolved = c.ResolveCrtc();
  std::unique_ptr<XRRCrtcGamma, GammaFree> gamma;
  if (resolved) gamma.reset(XRRGetCrtcGamma(c.display, c.crtc));
  c.SettleLastUpload(earlier);  // a reply came: every earlier request has been handled
  c.DrainArrived();
  if (!gamma || gamma->size != c.curves->size || trap.Failed()) {
    if (resolved) c.stale = true;
    return false;
  }
  const int size = gamma->size;
  CurveToRamp(Curve(gamma->red, size), ramp.red);
  CurveToRamp(Curve(gamma->green, size), ramp.green);
  CurveToRamp(Curve(gamma->blue, size), ramp.blue);
  return true;
}

bool X11DisplayGamma::SetRamp(const GammaRamp& ramp) {
  if (!connection_) return false;
  Connection& c = *connection_;
  X11ErrorTrap earlier(c.display, c.Unsettled());
  c.ReadArrivedEvents();
  c.SettleLastUpload(earlier);
  X11ErrorTrap trap(c.display, X11ErrorTrap::FromRequest{NextRequest(c.display)});
  if (!c.ResolveCrtc() || trap.Failed()) {
    c.stale = true;
    return false;
  }
  const int size = c.curves->size;
  RampToCurve(ramp.red, Curve(c.curves->red, size));
  RampToCurve(ramp.green, Curve(c.curves->green, size));
  RampToCurve(ramp.blue, Curve(c.curves->blue, size));
  c.unsettled_upload = NextRequest(c.display);
  XRRSetCrtcGamma(c.display, c.crtc, c.curves.get());
  // No reply comes for it: its error is mostly read at the next call, unless it came back
  // already while the request was written.
  XFlush(c.display);
  if (trap.Failed()) {
    c.TellRefusal();
    return false;
  }
  return true;
}

unsigned long X11DisplayGamma::RequestsSent() const {
  return connection_ ? NextRequest(connection_->display) - 1 : 0;
}

}  // namespace tavimora::linux_platform
