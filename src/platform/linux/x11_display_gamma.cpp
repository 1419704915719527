#include "platform/linux/x11_display_gamma.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/linux/gamma_resampling.h"
#include "platform/linux/session_type.h"
#include "platform/linux/unique_fd.h"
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
  int size;  // the length of its gamma curves
};

// Every CRTC that shows something and has curves to set, the primary output's first.
std::vector<CrtcWithGamma> ActiveCrtcs(Display* display) {
  const Window root = DefaultRootWindow(display);
  const std::unique_ptr<XRRScreenResources, ResourcesFree> resources(
      XRRGetScreenResourcesCurrent(display, root));
  if (!resources) return {};
  std::vector<RRCrtc> crtcs;
  if (const RROutput primary = XRRGetOutputPrimary(display, root); primary != 0) {
    const std::unique_ptr<XRROutputInfo, OutputInfoFree> output(
        XRRGetOutputInfo(display, resources.get(), primary));
    if (output && output->crtc != 0) crtcs.push_back(output->crtc);
  }
  for (int i = 0; i < resources->ncrtc; ++i) {
    const RRCrtc crtc = resources->crtcs[i];
    if (std::find(crtcs.begin(), crtcs.end(), crtc) != crtcs.end()) continue;
    const std::unique_ptr<XRRCrtcInfo, CrtcInfoFree> info(
        XRRGetCrtcInfo(display, resources.get(), crtc));
    if (info && info->mode != 0) crtcs.push_back(crtc);
  }
  std::vector<CrtcWithGamma> active;
  for (const RRCrtc crtc : crtcs) {
    if (const int size = XRRGetCrtcGammaSize(display, crtc); size > 0) {
      active.push_back({crtc, size});
    }
  }
  return active;
}

}  // namespace

// The connection is the gamma's own and is read only inside its traps, so an upload's error
// can wait on the socket until the next call, or the event loop's read, claims it.
struct X11DisplayGamma::Connection {
  struct Crtc {
    RRCrtc id;
    std::unique_ptr<XRRCrtcGamma, GammaFree> curves;  // sized for it, reused by every upload
  };

  Connection(Display* opened, int randr_event_base)
      : display(opened), event_base(randr_event_base) {
    // The CRTCs and their curve lengths stay as they are until the monitor setup changes,
    // which these events tell.
    XRRSelectInput(display, DefaultRootWindow(display), kSetupChangeMask);
  }
  ~Connection() { CloseX11Display(display); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Reads what has already arrived, without asking the server: RandR notices mark the CRTCs
  // for a new look-up, and the errors of earlier requests reach the traps that live. Xlib's
  // own check of the socket costs several reads each time, so the socket is asked first; what
  // a reply brought along is drained right after that reply.
  void ReadArrivedEvents() {
    pollfd socket{ConnectionNumber(display), POLLIN, 0};
    if (poll(&socket, 1, 0) > 0) DrainArrived();
  }
  // Inside a call: a change read along with a reply is told through `change_read`, after it.
  void DrainArrived() {
    if (ReadChanges(QueuedAfterFlush) && change_read) change_read();
  }
  // Reads the events queued (the socket read as the XEventsQueued `mode` says); a change of
  // the monitor setup marks the CRTCs for a new look-up.
  bool ReadChanges(int mode) {
    if (!ReadRandrChanges(display, event_base, mode)) return false;
    stale = true;
    return true;
  }

  // Settles the uploads once the server is known to have handled them; an error that
  // `earlier` caught means one was refused. The filter reads every ramp back and tells a
  // refusal itself.
  void SettleUploads(const X11ErrorTrap& earlier) {
    if (unsettled_upload == 0) return;
    if (earlier.Failed()) {
      ForgetRefusedUpload();
    } else if (LastKnownRequestProcessed(display) >= last_upload) {
      unsettled_upload = 0;
    }
  }
  void ForgetRefusedUpload() {
    stale = true;  // most likely a CRTC or its curve length changed meanwhile
    unsettled_upload = 0;
  }

  // Looks the CRTCs up again when they may have changed.
  void ResolveCrtcs() {
    if (!stale) return;
    std::vector<Crtc> resolved;
    for (const auto& [id, size] : ActiveCrtcs(display)) {
      const auto known = std::find_if(crtcs.begin(), crtcs.end(),
                                      [id = id](const Crtc& crtc) { return crtc.id == id; });
      if (known != crtcs.end() && known->curves->size == size) {
        resolved.push_back(std::move(*known));
      } else if (XRRCrtcGamma* curves = XRRAllocGamma(size)) {
        resolved.push_back({id, std::unique_ptr<XRRCrtcGamma, GammaFree>(curves)});
      }
    }
    DrainArrived();  // a change told meanwhile may have come along with the replies
    crtcs = std::move(resolved);
    stale = crtcs.empty();  // without one, look again next time
  }

  Crtc* Find(DisplayId id) {
    const auto found =
        std::find_if(crtcs.begin(), crtcs.end(), [id](const Crtc& crtc) { return crtc.id == id; });
    return found != crtcs.end() ? &*found : nullptr;
  }

  void NoteUpload() {
    last_upload = NextRequest(display);
    if (unsettled_upload == 0) unsettled_upload = last_upload;
  }

  // The first request whose error has not been told yet.
  X11ErrorTrap::FromRequest Unsettled() const {
    return {unsettled_upload != 0 ? unsettled_upload : NextRequest(display)};
  }

  Display* display;
  int event_base;
  std::function<void()> change_read;
  bool stale = true;
  std::vector<Crtc> crtcs;
  // The serials of the first and the last upload whose answers are not known yet.
  unsigned long unsettled_upload = 0;
  unsigned long last_upload = 0;
};

// The event loop hears of changes of the monitor setup as they happen: it reads the socket
// when something comes. An event that a call's reply brought along is already off the
// socket, in Xlib's queue where no wait of the loop sees it; it is told through an eventfd
// the loop watches as well, after the call, not from inside it.
struct X11DisplayGamma::ChangeListener {
  UniqueFd told_later{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
  std::unique_ptr<ReadWatch> socket_watch;
  std::unique_ptr<ReadWatch> told_later_watch;

  void TellLater() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(told_later.Get(), &one, sizeof one);
  }
  void TakeToldLater() const {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read_bytes = read(told_later.Get(), &count, sizeof count);
  }
};

namespace {

// A connection to $DISPLAY with RandR 1.3 and the extension's event base; nothing when there
// is no such server, and why on `debug`.
std::pair<Display*, int> OpenRandrDisplay(DebugOutput& debug) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    debug.Write(std::string("Could not connect to the X display '") + (name ? name : "") +
                "': the filter cannot change the colours of the screen.");
    return {nullptr, 0};
  }
  const int event_base = Randr13EventBase(display);
  if (event_base < 0) {
    debug.Write(
        "The X server offers no RandR 1.3: the filter cannot change the colours of the screen.");
    XCloseDisplay(display);
    return {nullptr, 0};
  }
  return {display, event_base};
}

}  // namespace

X11DisplayGamma::X11DisplayGamma(DebugOutput& debug, WatchReadable watch,
                                 StartChangeNotices other_changes)
    : debug_(debug), watch_(std::move(watch)), other_changes_(std::move(other_changes)) {
  if (IsWaylandSession()) {
    debug.Write(
        "This is a Wayland session: the compositor ignores X11 gamma changes, so the "
        "filter cannot change the colours of the screen.");
  }
}

X11DisplayGamma::~X11DisplayGamma() = default;

X11DisplayGamma::Connection* X11DisplayGamma::Open() {
  if (open_tried_) return connection_.get();
  open_tried_ = true;
  if (const auto [display, event_base] = OpenRandrDisplay(debug_); display != nullptr) {
    connection_ = std::make_unique<Connection>(display, event_base);
  }
  StartListening();
  return connection_.get();
}

void X11DisplayGamma::SetChangeHandler(std::function<void()> changed) {
  changed_ = std::move(changed);
  if (!changed_) {
    if (connection_) connection_->change_read = nullptr;
    listener_.reset();
    other_notices_.reset();
    return;
  }
  StartListening();
}

// Only a handler of changes on an open connection needs them told.
void X11DisplayGamma::StartListening() {
  if (!changed_ || !connection_) return;
  if (other_changes_ && !other_notices_) other_notices_ = other_changes_([this] { TellChange(); });
  if (listener_ || !watch_) return;
  auto listener = std::make_unique<ChangeListener>();
  if (!listener->told_later) {
    debug_.Write(
        "Could not listen for changes of the monitor setup: a screen connected later "
        "stays unfiltered until the filter level changes.");
    return;
  }
  Connection& c = *connection_;
  listener->socket_watch = watch_(ConnectionNumber(c.display), [this] { ReadArrivedChanges(); });
  listener->told_later_watch = watch_(listener->told_later.Get(), [this] {
    listener_->TakeToldLater();
    TellChange();
  });
  listener_ = std::move(listener);
  c.change_read = [this] { listener_->TellLater(); };
  XFlush(c.display);  // the choice of events made when the connection was opened
}

// What the loop found on the socket: the errors of uploads still unsettled are claimed as a
// call claims them, and a change is told at once.
void X11DisplayGamma::ReadArrivedChanges() {
  Connection& c = *connection_;
  X11ErrorTrap earlier(c.display, c.Unsettled());
  const bool changed = c.ReadChanges(QueuedAfterReading);
  c.SettleUploads(earlier);
  if (changed) TellChange();
}

void X11DisplayGamma::TellChange() {
  if (connection_) connection_->stale = true;
  if (changed_) changed_();
}

std::vector<DisplayId> X11DisplayGamma::Displays() {
  if (!Open()) return {};
  Connection& c = *connection_;
  X11ErrorTrap earlier(c.display, c.Unsettled());
  c.ReadArrivedEvents();
  X11ErrorTrap trap(c.display, X11ErrorTrap::FromRequest{NextRequest(c.display)});
  c.ResolveCrtcs();
  c.SettleUploads(earlier);
  if (trap.Failed()) {  // a CRTC went while it was looked up
    c.stale = true;
    return {};
  }
  std::vector<DisplayId> ids;
  for (const Connection::Crtc& crtc : c.crtcs) ids.push_back(crtc.id);
  return ids;
}

bool X11DisplayGamma::ReadRamp(DisplayId display, GammaRamp& ramp) {
  if (!Open()) return false;
  Connection& c = *connection_;
  X11ErrorTrap earlier(c.display, c.Unsettled());
  c.ReadArrivedEvents();
  X11ErrorTrap trap(c.display, X11ErrorTrap::FromRequest{NextRequest(c.display)});
  c.ResolveCrtcs();
  const Connection::Crtc* crtc = c.Find(display);
  std::unique_ptr<XRRCrtcGamma, GammaFree> gamma;
  if (crtc != nullptr) gamma.reset(XRRGetCrtcGamma(c.display, crtc->id));
  c.SettleUploads(earlier);  // a reply came: every earlier request has been handled
  c.DrainArrived();
  if (!gamma || gamma->size != crtc->curves->size || trap.Failed()) {
    if (crtc != nullptr) c.stale = true;
    return false;
  }
  const int size = gamma->size;
  CurveToRamp(Curve(gamma->red, size), ramp.red);
  CurveToRamp(Curve(gamma->green, size), ramp.green);
  CurveToRamp(Curve(gamma->blue, size), ramp.blue);
  return true;
}

bool X11DisplayGamma::SetRamp(DisplayId display, const GammaRamp& ramp) {
  if (!Open()) return false;
  Connection& c = *connection_;
  X11ErrorTrap earlier(c.display, c.Unsettled());
  c.ReadArrivedEvents();
  c.SettleUploads(earlier);
  X11ErrorTrap trap(c.display, X11ErrorTrap::FromRequest{NextRequest(c.display)});
  c.ResolveCrtcs();
  Connection::Crtc* crtc = c.Find(display);
  if (crtc == nullptr || trap.Failed()) {
    c.stale = true;
    return false;
  }
  XRRCrtcGamma& curves = *crtc->curves;
  RampToCurve(ramp.red, Curve(curves.red, curves.size));
  RampToCurve(ramp.green, Curve(curves.green, curves.size));
  RampToCurve(ramp.blue, Curve(curves.blue, curves.size));
  c.NoteUpload();
  XRRSetCrtcGamma(c.display, crtc->id, &curves);
  // No reply comes for it: its error is mostly read at a later call, unless it came back
  // already while the request was written.
  XFlush(c.display);
  if (trap.Failed()) {
    c.ForgetRefusedUpload();
    return false;
  }
  return true;
}

void X11DisplayGamma::FinishUploads() {
  if (!connection_) return;
  Connection& c = *connection_;
  X11ErrorTrap earlier(c.display, c.Unsettled());
  XSync(c.display, False);
  c.SettleUploads(earlier);  // a refusal makes the next call look the CRTCs up afresh
  c.DrainArrived();
}

unsigned long X11DisplayGamma::RequestsSent() const {
  return connection_ ? NextRequest(connection_->display) - 1 : 0;
}

}  // namespace tavimora::linux_platform
