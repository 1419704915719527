#include "platform/linux/x11_display_gamma.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/linux/gamma_resampling.h"
#include "platform/linux/session_type.h"
#include "platform/linux/x11_error_trap.h"
#include "platform/linux/xrandr_handles.h"

namespace tavimora::linux_platform {
namespace {

std::span<std::uint16_t> Curve(unsigned short* values, int size) {
  static_assert(sizeof(unsigned short) == sizeof(std::uint16_t));
  return {reinterpret_cast<std::uint16_t*>(values), static_cast<std::size_t>(size)};
}

struct CrtcWithGamma {
  RRCrtc crtc;
  int size;          // the length of its gamma curves
  std::string name;  // its first output's, such as "DP-1"
};

// The name of the first output `crtc` drives; empty when it drives none.
std::string FirstOutputName(Display* display, XRRScreenResources* resources, RRCrtc crtc) {
  const CrtcInfo info(XRRGetCrtcInfo(display, resources, crtc));
  if (!info || info->noutput < 1) return {};
  const OutputInfo output(XRRGetOutputInfo(display, resources, info->outputs[0]));
  return output ? std::string(output->name, static_cast<std::size_t>(output->nameLen))
                : std::string();
}

// Every CRTC that shows something and has curves to set, the primary output's first.
std::vector<CrtcWithGamma> ActiveCrtcs(Display* display) {
  const Window root = DefaultRootWindow(display);
  const ScreenResources resources(XRRGetScreenResourcesCurrent(display, root));
  if (!resources) return {};
  std::vector<RRCrtc> crtcs;
  if (const RROutput primary = XRRGetOutputPrimary(display, root); primary != 0) {
    const OutputInfo output(XRRGetOutputInfo(display, resources.Get(), primary));
    if (output && output->crtc != 0) crtcs.push_back(output->crtc);
  }
  for (int i = 0; i < resources->ncrtc; ++i) {
    const RRCrtc crtc = resources->crtcs[i];
    if (std::find(crtcs.begin(), crtcs.end(), crtc) != crtcs.end()) continue;
    const CrtcInfo info(XRRGetCrtcInfo(display, resources.Get(), crtc));
    if (info && info->mode != 0) crtcs.push_back(crtc);
  }
  std::vector<CrtcWithGamma> active;
  for (const RRCrtc crtc : crtcs) {
    if (const int size = XRRGetCrtcGammaSize(display, crtc); size > 0) {
      active.push_back({crtc, size, FirstOutputName(display, resources.Get(), crtc)});
    }
  }
  return active;
}

}  // namespace

// The CRTCs as last looked up, with curves sized for each that every upload reuses.
struct X11DisplayGamma::Crtcs {
  struct Crtc {
    RRCrtc id;
    CrtcGamma curves;
    std::string name;
  };

  Crtcs(Display* opened, int randr_event_base) : display(opened), event_base(randr_event_base) {}

  // Looks the CRTCs up again when they may have changed.
  void Resolve(X11Connection& x) {
    if (!stale) return;
    std::vector<Crtc> resolved;
    for (auto& [id, size, name] : ActiveCrtcs(display)) {
      const auto known = std::find_if(list.begin(), list.end(),
                                      [id = id](const Crtc& crtc) { return crtc.id == id; });
      if (known != list.end() && known->curves->size == size) {
        known->name = std::move(name);
        resolved.push_back(std::move(*known));
      } else if (XRRCrtcGamma* curves = XRRAllocGamma(size)) {
        resolved.push_back({id, CrtcGamma(curves), std::move(name)});
      }
    }
    x.ReadEvents(QueuedAlready);  // a change told meanwhile is told again after the call
    list = std::move(resolved);
    stale = list.empty();  // without one, look again next time
  }

  Crtc* Find(DisplayId id) {
    const auto found =
        std::find_if(list.begin(), list.end(), [id](const Crtc& crtc) { return crtc.id == id; });
    return found != list.end() ? &*found : nullptr;
  }

  // The server refused an upload: most likely a CRTC or its curve length changed meanwhile.
  void Refused() { stale = true; }

  Display* display;
  int event_base;
  bool stale = true;
  std::vector<Crtc> list;
};

X11DisplayGamma::X11DisplayGamma(X11Connection& connection, DebugOutput& debug,
                                 StartChangeNotices other_changes)
    : X11DisplayGamma(nullptr, &connection, debug, std::move(other_changes)) {}

X11DisplayGamma::X11DisplayGamma(DebugOutput& debug, WatchReadable watch,
                                 StartChangeNotices other_changes)
    : X11DisplayGamma(std::make_unique<X11Connection>(std::move(watch)), nullptr, debug,
                      std::move(other_changes)) {}

X11DisplayGamma::X11DisplayGamma(std::unique_ptr<X11Connection> own, X11Connection* shared,
                                 DebugOutput& debug, StartChangeNotices other_changes)
    : own_connection_(std::move(own)),
      x_(shared ? *shared : *own_connection_),
      debug_(debug),
      other_changes_(std::move(other_changes)) {
  if (IsWaylandSession()) {
    debug.Write(
        "This is a Wayland session: the compositor ignores X11 gamma changes, so the "
        "filter cannot change the colours of the screen.");
  }
  x_.Add(*this);
}

X11DisplayGamma::~X11DisplayGamma() {
  x_.Remove(*this);
}

// A connection to $DISPLAY with RandR 1.3, whose events tell when the CRTCs and their curve
// lengths change; nothing when there is no such server, and why on the debug output.
X11DisplayGamma::Crtcs* X11DisplayGamma::Open() {
  if (open_tried_) return crtcs_.get();
  open_tried_ = true;
  Display* display = x_.Open();
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    debug_.Write(std::string("Could not connect to the X display '") + (name ? name : "") +
                 "': the filter cannot change the colours of the screen.");
    return nullptr;
  }
  const int event_base = x_.RandrEventBase();
  if (event_base < 0) {
    debug_.Write(
        "The X server offers no RandR 1.3: the filter cannot change the colours of the screen.");
    return nullptr;
  }
  XRRSelectInput(display, DefaultRootWindow(display), kSetupChangeMask);
  crtcs_ = std::make_unique<Crtcs>(display, event_base);
  StartListening();
  return crtcs_.get();
}

void X11DisplayGamma::SetChangeHandler(std::function<void()> changed) {
  changed_ = std::move(changed);
  if (!changed_) other_notices_.reset();
  StartListening();
}

// Only a handler of changes on an open connection needs them told.
void X11DisplayGamma::StartListening() {
  x_.UpdateReading();
  if (!changed_ || !crtcs_) return;
  if (other_changes_ && !other_notices_) other_notices_ = other_changes_([this] { TellChange(); });
}

void X11DisplayGamma::Note(XEvent& event) {
  if (crtcs_ && IsSetupChange(event, crtcs_->event_base)) {
    crtcs_->stale = true;
    change_noted_ = true;
  }
}

void X11DisplayGamma::Tell() {
  if (std::exchange(change_noted_, false)) TellChange();
}

bool X11DisplayGamma::Listened() const {
  return changed_ && crtcs_;
}

void X11DisplayGamma::TellChange() {
  if (crtcs_) crtcs_->stale = true;
  if (changed_) changed_();
}

// Xlib's own check of the socket costs several reads each time, so the socket is asked first;
// what a reply brings along is handed on when the call ends.
void X11DisplayGamma::ReadArrivedEvents() {
  pollfd socket{ConnectionNumber(crtcs_->display), POLLIN, 0};
  if (poll(&socket, 1, 0) > 0) x_.ReadEvents(QueuedAfterFlush);
}

// One call on the CRTCs, in the order each needs: the connection held, what already arrived
// handed on, the errors of uploads sent before claimed, then this call's own requests trapped,
// the CRTCs' fresh look-up where they are stale the first of them.
class X11DisplayGamma::CrtcCall {
 public:
  CrtcCall(X11DisplayGamma& gamma, Crtcs& c)
      : call(gamma.x_), trap(c.display, SettleEarlierRequests(gamma, c, call)) {
    c.Resolve(gamma.x_);
  }

  X11Connection::Call call;
  X11ErrorTrap trap;

 private:
  static X11ErrorTrap::FromRequest SettleEarlierRequests(X11DisplayGamma& gamma, Crtcs& c,
                                                         X11Connection::Call& held) {
    gamma.ReadArrivedEvents();
    if (held.TakeLateError()) c.Refused();
    return X11ErrorTrap::FromRequest{NextRequest(c.display)};
  }
};

std::vector<DisplayId> X11DisplayGamma::Displays() {
  Crtcs* c = Open();
  if (!c) return {};
  CrtcCall on(*this, *c);
  if (on.trap.Failed()) {  // a CRTC went while it was looked up
    c->stale = true;
    return {};
  }
  std::vector<DisplayId> ids;
  for (const Crtcs::Crtc& crtc : c->list) ids.push_back(crtc.id);
  return ids;
}

// As last looked up: a name costs no call of its own.
std::string X11DisplayGamma::NameOf(DisplayId display) {
  const Crtcs::Crtc* crtc = crtcs_ ? crtcs_->Find(display) : nullptr;
  return crtc != nullptr ? crtc->name : std::string();
}

bool X11DisplayGamma::ReadRamp(DisplayId display, GammaRamp& ramp) {
  Crtcs* c = Open();
  if (!c) return false;
  CrtcCall on(*this, *c);
  const Crtcs::Crtc* crtc = c->Find(display);
  CrtcGamma gamma;
  if (crtc != nullptr) gamma.Reset(XRRGetCrtcGamma(c->display, crtc->id));
  if (on.call.TakeLateError()) c->Refused();  // a reply came: every earlier request is handled
  if (!gamma || gamma->size != crtc->curves->size || on.trap.Failed()) {
    if (crtc != nullptr) c->stale = true;
    return false;
  }
  const int size = gamma->size;
  CurveToRamp(Curve(gamma->red, size), ramp.red);
  CurveToRamp(Curve(gamma->green, size), ramp.green);
  CurveToRamp(Curve(gamma->blue, size), ramp.blue);
  return true;
}

bool X11DisplayGamma::SetRamp(DisplayId display, const GammaRamp& ramp) {
  Crtcs* c = Open();
  if (!c) return false;
  CrtcCall on(*this, *c);
  Crtcs::Crtc* crtc = c->Find(display);
  if (crtc == nullptr || on.trap.Failed()) {
    c->stale = true;
    return false;
  }
  XRRCrtcGamma& curves = *crtc->curves;
  RampToCurve(ramp.red, Curve(curves.red, curves.size));
  RampToCurve(ramp.green, Curve(curves.green, curves.size));
  RampToCurve(ramp.blue, Curve(curves.blue, curves.size));
  // No reply comes for it: its error is mostly read at a later call, unless it came back
  // already while the request was written.
  x_.ExpectLateAnswer();
  XRRSetCrtcGamma(c->display, crtc->id, &curves);
  XFlush(c->display);
  if (on.trap.Failed()) {
    c->Refused();
    return false;
  }
  return true;
}

void X11DisplayGamma::FinishUploads() {
  if (!crtcs_) return;
  X11Connection::Call call(x_);
  XSync(crtcs_->display, False);
  if (call.TakeLateError()) crtcs_->Refused();  // the next call looks the CRTCs up afresh
}

unsigned long X11DisplayGamma::RequestsSent() const {
  return crtcs_ ? NextRequest(crtcs_->display) - 1 : 0;
}

}  // namespace tavimora::linux_platform
