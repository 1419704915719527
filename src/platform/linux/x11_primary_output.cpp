#include "platform/linux/x11_primary_output.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>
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

Rect WholeRoot(Display* display) {
  const int screen = DefaultScreen(display);
  return {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

}  // namespace

Rect PrimaryOutputBounds(Display* display) {
  X11ErrorTrap trap(display);
  const ::Window root = DefaultRootWindow(display);
  const std::unique_ptr<XRRScreenResources, ResourcesFree> resources(
      XRRGetScreenResourcesCurrent(display, root));
  if (!resources) return WholeRoot(display);
  if (const RROutput primary = XRRGetOutputPrimary(display, root); primary != 0) {
    if (const auto rect = OutputBounds(display, resources.get(), primary)) return *rect;
  }
  for (int i = 0; i < resources->noutput; ++i) {
    if (const auto rect = OutputBounds(display, resources.get(), resources->outputs[i])) {
      return *rect;
    }
  }
  // A server that names no output at all (some virtual ones): its one screen is the root.
  if (resources->noutput == 0) return WholeRoot(display);
  return {};
}

}  // namespace tavimora::linux_platform
