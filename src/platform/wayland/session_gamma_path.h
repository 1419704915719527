#pragma once

#include <functional>
#include <memory>

#include "platform/debug_output.h"
#include "platform/display_gamma.h"
#include "platform/linux/read_watch.h"

namespace tavimora::wayland_platform {

// How a Wayland session lets the program reach the screens' gamma.
struct SessionGammaPath {
  // Not a Wayland session, or no compositor answers: the X server's gamma, as ever.
  bool through_x11 = true;
  // The compositor's own path; empty when it offers none that a program may use.
  std::unique_ptr<DisplayGamma> compositor_gamma;
};

// GNOME's path when its service is there to take it; empty otherwise.
using FindGnomeGamma = std::function<std::unique_ptr<DisplayGamma>()>;

// Asks the session's compositor (one round trip) when this is a Wayland session. A wlroots
// compositor's gamma control keeps the connection for the filter; `watch` serves it. Without
// it, GNOME's display configuration is looked for through `gnome`.
SessionGammaPath FindSessionGammaPath(DebugOutput& debug, linux_platform::WatchReadable watch,
                                      const FindGnomeGamma& gnome);

}  // namespace tavimora::wayland_platform
