#include "platform/linux/x11_error_trap.h"

#include <X11/Xlib.h>

#include <cassert>

namespace tavimora::linux_platform {
namespace {

X11ErrorTrap* innermost = nullptr;
// The handler in place before the outermost trap.
XErrorHandler previous_handler = nullptr;

// Whether some request sent after `first` may still bring an error: the server has not
// been heard from since it was sent.
bool MayHaveErrorsInFlight(Display* display, unsigned long first) {
  const unsigned long last_sent = NextRequest(display) - 1;
  return last_sent >= first && LastKnownRequestProcessed(display) < last_sent;
}

}  // namespace

// Xlib's handler while a trap lives.
struct X11ErrorHandler {
  static int Record(Display* display, XErrorEvent* error) {
    X11ErrorTrap::Record(display, error->serial, error->request_code);
    return 0;
  }
};

X11ErrorTrap::X11ErrorTrap(Display* display, int ignored_request)
    : display_(display),
      ignored_request_(ignored_request),
      first_request_(NextRequest(display)),
      outer_(innermost) {
  if (outer_ == nullptr) previous_handler = XSetErrorHandler(X11ErrorHandler::Record);
  innermost = this;
}

X11ErrorTrap::X11ErrorTrap(Display* display, FromRequest from) : X11ErrorTrap(display) {
  first_request_ = from.first;
  waits_at_end_ = false;
}

X11ErrorTrap::~X11ErrorTrap() {
  if (display_ != nullptr && waits_at_end_ && MayHaveErrorsInFlight(display_, first_request_)) {
    XSync(display_, False);
  }
  assert(innermost == this);
  innermost = outer_;
  if (outer_ == nullptr) XSetErrorHandler(previous_handler);
}

bool X11ErrorTrap::SyncAndFailed() {
  XSync(display_, False);
  return failed_;
}

void X11ErrorTrap::Record(Display* display, unsigned long serial, int request_code) {
  for (X11ErrorTrap* trap = innermost; trap != nullptr; trap = trap->outer_) {
    if (trap->display_ != display || serial < trap->first_request_) continue;
    if (request_code != trap->ignored_request_) trap->failed_ = true;
    return;
  }
}

void CloseX11Display(Display* display) {
  X11ErrorTrap trap(display);
  XCloseDisplay(display);
  trap.display_ = nullptr;  // gone: nothing left to wait for
}

}  // namespace tavimora::linux_platform
