/*
 * Pushes Qt's queued X11 requests out now; does nothing when Qt is not on X11.
 */
#include "platform/qt/flush_requests.h"

#include <xcb/xcb.h>

#include <QGuiApplication>

namespace tavimora::qt {

void FlushRequests() {
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    xcb_flush(x11->connection());
  }
}

}  // namespace tavimora::qt
