#include "platform/linux/x11_primary_screen.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <optional>

#include "platform/linux/x11_error_trap.h"
#include "platform/linux/xrandr_handles.h"

namespace tavimora::linux_platform {

namespace {

// The rectangle of `output` when it is on, else nullopt.
std::optional<Rect> OutputBounds(Display* display, XRRScreenResources* resources, RROutput output) {
  const std::unique_ptr<XRROutputInfo, OutputInfoFree> info(
      XRRGetOutputInfo(display, resources, output));
  if (!info || info->crtc == 0) return std::nullopt;
  const std::unique_ptr<XRRCrtcInfo, CrtcInfoFree> crtc(
      XRRGetCrtcInfo(display, resources, info->crtc));
  if (!crtc || crtc->mode == 0 || crtc->width == 0 || crtc->height == 0) return std::nullopt;
  return Rect{crtc->x, crtc->y, crtc->x + static_cast<int>(crtc->width),
              crtc->y + static_cast<int>(crtc->height)};
}

}  // namespace

struct X11PrimaryScreen::Connection {
  Display* display = nullptr;
  ::Window root = 0;
  int event_base = 0;
  Rect bounds;
  std::function<void()> on_change;
  std::unique_ptr<ReadWatch> read_watch;

  ~Connection() {
    read_watch.reset();
    if (display) CloseX11Display(display);
  }

  Rect LookUp() const {
    X11ErrorTrap trap(display);
    const std::unique_ptr<XRRScreenResources, ResourcesFree> resources(
        XRRGetScreenResourcesCurrent(display, root));
    if (!resources) return WholeRoot();
    if (const RROutput primary = XRRGetOutputPrimary(display, root); primary != 0) {
      if (const auto rect = OutputBounds(display, resources.get(), primary)) return *rect;
    }
    for (int i = 0; i < resources->noutput; ++i) {
      if (const auto rect = OutputBounds(display, resources.get(), resources->outputs[i])) {
        return *rect;
      }
    }
    // A server that names no output at all (some virtual ones): its one screen is the root.
    if (resources->noutput == 0) return WholeRoot();
    return {};
  }

  Rect WholeRoot() const {
    const int screen = DefaultScreen(display);
    return {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
  }

  // Handles the events that have come, reading the socket as `mode` says (an XEventsQueued
  // mode); true when the screens changed.
  bool ReadEvents(int mode) { return ReadRandrChanges(display, event_base, mode); }

  // A burst of RandR events (one xrandr call sends several) leads to one look-up, and to a
  // notice only when the rectangle is another. Events read while waiting for the look-up's
  // replies stay in Xlib's queue, where no readable socket tells of them: they are handled
  // here, and a change among them is looked up again.
  void OnReadable() {
    if (!ReadEvents(QueuedAfterReading)) return;
    Rect now;
    do {
      now = LookUp();
    } while (ReadEvents(QueuedAlready));
    if (now == bounds) return;
    bounds = now;
    if (on_change) on_change();
  }
};

std::unique_ptr<X11PrimaryScreen> X11PrimaryScreen::Connect(const WatchReadable& watch_readable,
                                                            std::function<void()> on_change) {
  auto x = std::make_unique<Connection>();
  x->display = XOpenDisplay(nullptr);
  if (!x->display) return nullptr;
  int error_base = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(x->display, &x->event_base, &error_base) ||
      !XRRQueryVersion(x->display, &major, &minor) || major < 1 || (major == 1 && minor < 3)) {
    return nullptr;
  }
  x->root = DefaultRootWindow(x->display);
  x->on_change = std::move(on_change);
  // Chosen before the first look-up, so that no change slips in between.
  XRRSelectInput(x->display, x->root,
                 RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  x->bounds = x->LookUp();
  if (watch_readable) {
    Connection* raw = x.get();
    x->read_watch = watch_readable(ConnectionNumber(x->display), [raw] { raw->OnReadable(); });
  }
  return std::unique_ptr<X11PrimaryScreen>(new X11PrimaryScreen(std::move(x)));
}

X11PrimaryScreen::X11PrimaryScreen(std::unique_ptr<Connection> connection)
    : x_(std::move(connection)) {}
X11PrimaryScreen::~X11PrimaryScreen() = default;

Rect X11PrimaryScreen::Bounds() const {
  return x_->bounds;
}

}  // namespace tavimora::linux_platform
