#pragma once

#include <memory>
#include <string_view>

struct wl_display;

namespace tavimora::wayland_platform {

struct DisconnectDisplay {
  void operator()(wl_display* display) const;
};
// One connection to a Wayland compositor, closed when it goes away.
using CompositorConnection = std::unique_ptr<wl_display, DisconnectDisplay>;

// The compositor that $WAYLAND_DISPLAY names (its usual name when unset); empty when none
// answers there.
CompositorConnection ConnectToCompositor();

// Whether the compositor offers a global of `interface` now; one round trip.
bool Offers(wl_display* display, std::string_view interface);

// Reads and handles what the compositor has sent, without waiting for more, and sends what the
// handlers asked for; false once the connection is broken.
bool DispatchWithoutWaiting(wl_display* display);

}  // namespace tavimora::wayland_platform
