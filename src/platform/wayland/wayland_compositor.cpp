/*
 * Thin wrappers over libwayland for the gamma code: a connection that closes itself, a registry
 * check for a named global in one round trip, and a dispatch that never waits, for an event loop
 * that calls it when the socket is readable.
 */
#include "platform/wayland/wayland_compositor.h"

#include <poll.h>
#include <wayland-client.h>

#include <cstdint>

#include "platform/linux/unique_handle.h"

namespace tavimora::wayland_platform {

void DisconnectDisplay::operator()(wl_display* display) const {
  wl_display_disconnect(display);
}

CompositorConnection ConnectToCompositor() {
  return CompositorConnection(wl_display_connect(nullptr));
}

namespace {

struct Search {
  std::string_view interface;
  bool found = false;
};

void OnGlobal(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
  auto& search = *static_cast<Search*>(data);
  // The string_view comparison matches the text, not the pointer.
  if (interface == search.interface) search.found = true;
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kSearchListener{OnGlobal, OnGlobalRemove};

}  // namespace

bool Offers(wl_display* display, std::string_view interface) {
  Search search{interface};
  const linux_platform::UniquePointer<wl_registry, wl_registry_destroy> registry(
      wl_display_get_registry(display));
  wl_registry_add_listener(registry.Get(), &kSearchListener, &search);
  const bool answered = wl_display_roundtrip(display) >= 0;
  return answered && search.found;
}

bool DispatchWithoutWaiting(wl_display* display) {
  // prepare_read fails while queued events remain, so those are dispatched before a read can be
  // prepared.
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) return false;
  }
  wl_display_flush(display);
  pollfd socket{wl_display_get_fd(display), POLLIN, 0};
  // With a zero timeout, only data already waiting is read; a prepared read that is not taken is
  // cancelled.
  if (poll(&socket, 1, 0) > 0) {
    if (wl_display_read_events(display) < 0) return false;
  } else {
    wl_display_cancel_read(display);
  }
  if (wl_display_dispatch_pending(display) < 0) return false;
  // What the events asked for, such as a new output's control or a redrawn surface.
  wl_display_flush(display);
  return true;
}

}  // namespace tavimora::wayland_platform
