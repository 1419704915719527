#include "platform/qt/compositing_manager.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

// Last: Xlib's macros would otherwise rewrite names in the headers above.
#include <X11/Xlib.h>

namespace tavimora::qt {
namespace {

// The selection a compositing manager of the screen owns, as the desktop conventions name it.
xcb_atom_t CompositorSelection(QNativeInterface::QX11Application& x11) {
  const int screen = x11.display() != nullptr ? XDefaultScreen(x11.display()) : 0;
  const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
  xcb_connection_t* connection = x11.connection();
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(
          connection,
          xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
          nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

bool CompositingManagerRuns() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return true;
  // Qt keeps one connection for the life of the application.
  static const xcb_atom_t selection = CompositorSelection(*x11);
  if (selection == XCB_ATOM_NONE) return false;
  xcb_connection_t* connection = x11->connection();
  const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                    nullptr),
      &std::free);
  return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace tavimora::qt
