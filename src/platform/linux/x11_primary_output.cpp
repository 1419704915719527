#include "platform/linux/x11_primary_output.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>
#include <optional>
#include <utility>

#include "platform/linux/x11_error_trap.h"
#include "platform/linux/xrandr_handles.h"

namespace tavimora::linux_platform {

namespace {

// The rectangle of `output` when it is on, else nullopt.
std::optional<Rect> OutputBounds(Display* display, XRRScreenResources* resources, RROutput output) {
  const OutputInfo info(XRRGetOutputInfo(display, resources, output));
  if (!info || info->crtc == 0) return std::nullopt;
  const CrtcInfo crtc(XRRGetCrtcInfo(display, resources, info->crtc));
  if (!crtc || crtc->mode == 0 || crtc->width == 0 || crtc->height == 0) return std::nullopt;
  return Rect{crtc->x, crtc->y, crtc->x + static_cast<int>(crtc->width),
              crtc->y + static_cast<int>(crtc->height)};
}

Rect WholeRoot(Display* display) {
  const int screen = DefaultScreen(display);
  return {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

}  // namespace

Rect PrimaryOutputBounds(Display* display) {
  X11ErrorTrap trap(display);
  const ::Window root = DefaultRootWindow(display);
  const ScreenResources resources(XRRGetScreenResourcesCurrent(display, root));
  if (!resources) return WholeRoot(display);
  if (const RROutput primary = XRRGetOutputPrimary(display, root); primary != 0) {
    if (const auto rect = OutputBounds(display, resources.Get(), primary)) return *rect;
  }
  for (int i = 0; i < resources->noutput; ++i) {
    if (const auto rect = OutputBounds(display, resources.Get(), resources->outputs[i])) {
      return *rect;
    }
  }
  // A server that names no output at all (some virtual ones): its one screen is the root.
  if (resources->noutput == 0) return WholeRoot(display);
  return {};
}

X11PrimaryOutput::X11PrimaryOutput(X11Connection& connection) : x_(connection) {
  x_.Add(*this);
  if (x_.IsOpen()) Opened();
}

X11PrimaryOutput::~X11PrimaryOutput() {
  x_.Remove(*this);
}

// RandR's events are chosen before the first look-up, so that no change slips in between.
void X11PrimaryOutput::Opened() {
  Display* display = x_.Open();
  randr_event_base_ = x_.RandrEventBase();
  if (randr_event_base_ < 0) return;
  XRRSelectInput(display, DefaultRootWindow(display), kSetupChangeMask);
  bounds_ = PrimaryOutputBounds(display);
  // The first answer is news only to those who listened before it.
  untold_ = changes_.Listened();
}

void X11PrimaryOutput::Note(XEvent& event) {
  if (IsSetupChange(event, randr_event_base_)) screens_changed_ = true;
}

void X11PrimaryOutput::Tell() {
  if (screens_changed_) Follow();
  if (std::exchange(untold_, false)) changes_.Notify();
}

// A burst of RandR events (one xrandr call sends several) leads to one look-up, and to a
// notice only when the rectangle is another. Events read while waiting for the look-up's
// replies are handled too, and a change among them is looked up again.
void X11PrimaryOutput::Follow() {
  X11Connection::Call call(x_);
  Rect now;
  do {
    screens_changed_ = false;
    now = PrimaryOutputBounds(x_.Open());
    x_.ReadEvents(QueuedAlready);
  } while (screens_changed_);
  if (bounds_ == now) return;
  bounds_ = now;
  untold_ = true;
}

std::unique_ptr<ChangeNotices> X11PrimaryOutput::NotifyChanges(std::function<void()> on_change) {
  if (!x_.CanTell() || (x_.IsOpen() && randr_event_base_ < 0)) return nullptr;
  return changes_.Add(std::move(on_change));
}

}  // namespace tavimora::linux_platform
