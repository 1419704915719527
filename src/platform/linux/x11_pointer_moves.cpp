/*
 * Turns the input extension's raw motion on the root into move notices. Opened finds the
 * extension's opcode, Note marks any raw motion read from the connection, and Tell sends one
 * notice for all the moves read since the last. ChooseRawMotion, driven by the notice list as
 * listeners come and go, does nothing while the opcode is -1.
 */
#include "platform/linux/x11_pointer_moves.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <utility>

namespace tavimora::linux_platform {

X11PointerMoves::X11PointerMoves(X11Connection& connection) : x_(connection) {
  x_.Add(*this);
  // When the connection is already open, the opcode is looked up now instead of waiting for
  // Opened.
  if (x_.IsOpen()) Opened();
}

X11PointerMoves::~X11PointerMoves() {
  x_.Remove(*this);
}

// The input extension in version 2.2, whose raw events reach the root also during a grab.
void X11PointerMoves::Opened() {
  Display* display = x_.Open();
  int event_base = 0, error_base = 0;
  if (!XQueryExtension(display, "XInputExtension", &input_opcode_, &event_base, &error_base)) {
    input_opcode_ = -1;
    return;
  }
  int major = 2, minor = 2;
  // Asks for 2.2; the server answers with its own version, and a major below 2 counts as no
  // extension.
  if (XIQueryVersion(display, &major, &minor) != Success || major < 2) input_opcode_ = -1;
}

void X11PointerMoves::Note(XEvent& event) {
  if (event.type == GenericEvent && event.xcookie.extension == input_opcode_ &&
      event.xcookie.evtype == XI_RawMotion) {
    // Many moves read in one batch become a single notice in Tell.
    moved_ = true;
  }
}

void X11PointerMoves::Tell() {
  if (std::exchange(moved_, false)) moves_.Notify();
}

void X11PointerMoves::ChooseRawMotion(bool on) {
  Display* display = x_.Open();
  if (display == nullptr || input_opcode_ < 0) return;
  X11Connection::Call call(x_);
  // With `on` false the mask stays all zero, which turns raw motion off on the root.
  unsigned char bits[XIMaskLen(XI_RawMotion)] = {};
  if (on) XISetMask(bits, XI_RawMotion);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
  XFlush(display);
}

std::unique_ptr<ChangeNotices> X11PointerMoves::Notify(std::function<void()> on_move) {
  // Without the extension no move could ever be told, so no notice is handed out.
  if (!x_.CanTell() || x_.Open() == nullptr || input_opcode_ < 0) return nullptr;
  return moves_.Add(std::move(on_move));
}

}  // namespace tavimora::linux_platform
