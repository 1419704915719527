#pragma once

// Xlib's own name for a connection; its header stays out of this one, as its macros clash with
// ordinary names.
typedef struct _XDisplay Display;

namespace tavimora::linux_platform {

// Xlib's default answer to a protocol error, such as a window or CRTC that went away between
// two requests, is to end the process. While a trap lives, the errors of the requests its
// display sends are recorded instead, and the error handler in place before the outermost
// trap comes back after it.
//
// An error belongs to the innermost trap that was set before its request was sent: a nested
// trap never fails the one around it, nor does an earlier request fail a nested trap. Errors
// of requests sent outside every trap fail nobody.
//
// Errors of requests with a reply reach the handler before the call returns, so Failed()
// needs no round trip; requests without a reply need SyncAndFailed(). A trap that ends while
// its own requests may still be on their way waits for them, so their errors cannot reach
// the trap around it or the handler after it. One thread uses Xlib.
//
// A connection that its owner reads only inside traps can do without that wait: a trap made
// FromRequest claims the errors of the requests from a given one on, also those sent before
// it, and leaves its own requests' errors on their way at its end, for the next such trap to
// claim. That is how an answer is checked later without a round trip now.
class X11ErrorTrap {
 public:
  struct FromRequest {
    unsigned long first;  // a serial, as NextRequest() gave it before the request was sent
  };

  // Errors of the request `ignored_request` (a major opcode, as X_ChangeWindowAttributes)
  // fail nothing: a caller that expects them can say so.
  explicit X11ErrorTrap(Display* display, int ignored_request = -1);
  X11ErrorTrap(Display* display, FromRequest from);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  bool Failed() const { return failed_; }
  // For requests without a reply: waits until the server has handled them.
  bool SyncAndFailed();

 private:
  // Marks the error of request `serial` on the trap it belongs to.
  static void Record(Display* display, unsigned long serial, int request_code);
  friend struct X11ErrorHandler;
  friend void CloseX11Display(Display* display);

  Display* display_;
  int ignored_request_;
  unsigned long first_request_;
  bool failed_ = false;
  bool waits_at_end_ = true;
  X11ErrorTrap* outer_;
};

// Closes a connection without the process ending over errors that its closing sync reads,
// such as those of windows long gone.
void CloseX11Display(Display* display);

}  // namespace tavimora::linux_platform
