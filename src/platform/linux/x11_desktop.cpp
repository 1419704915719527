/*
 * Builds the desktop's front-window, pointer and primary-output parts on one X connection, either
 * borrowed or owned. Connect creates the owned connection, builds the parts on it, then opens it,
 * and returns nullptr when no display opens.
 */
#include "platform/linux/x11_desktop.h"

#include <utility>

namespace tavimora::linux_platform {

X11Desktop::X11Desktop(X11Connection& connection) : X11Desktop(nullptr, connection) {}

// own_connection_ is declared before the parts, so it is destroyed after them.
X11Desktop::X11Desktop(std::unique_ptr<X11Connection> own, X11Connection& connection)
    : own_connection_(std::move(own)),
      front_(connection),
      pointer_(connection),
      primary_(connection) {}

X11Desktop::~X11Desktop() = default;

std::unique_ptr<X11Desktop> X11Desktop::Connect(WatchReadable watch_readable) {
  auto connection = std::make_unique<X11Connection>(std::move(watch_readable));
  X11Connection& shared = *connection;
  // Built before Open; when Open fails, returning nullptr destroys the desktop and, with it, the
  // connection.
  auto desktop = std::unique_ptr<X11Desktop>(new X11Desktop(std::move(connection), shared));
  if (shared.Open() == nullptr) return nullptr;
  return desktop;
}

}  // namespace tavimora::linux_platform
