/*
 * Chooses how a Wayland session's gamma is reached: the wlroots gamma control when the compositor
 * offers it, else GNOME's display configuration through the given finder, else nothing.
 */
#include "platform/wayland/session_gamma_path.h"

#include <utility>

#include "platform/linux/session_type.h"
#include "platform/wayland/wayland_compositor.h"
#include "platform/wayland/wlr_display_gamma.h"

namespace tavimora::wayland_platform {

SessionGammaPath FindSessionGammaPath(DebugOutput& debug, linux_platform::WatchReadable watch,
                                      const FindGnomeGamma& gnome) {
  // Outside Wayland, or with no compositor answering, the default result keeps through_x11 true.
  if (!linux_platform::IsWaylandSession()) return {};
  CompositorConnection connection = ConnectToCompositor();
  if (!connection) return {};
  if (Offers(connection.get(), "zwlr_gamma_control_manager_v1")) {
    debug.Write("The screens' colours go through the Wayland compositor's gamma control.");
    return {false,
            std::make_unique<WlrDisplayGamma>(std::move(connection), debug, std::move(watch))};
  }
  if (std::unique_ptr<DisplayGamma> gnome_gamma = gnome()) {
    debug.Write("The screens' colours go through GNOME's display configuration.");
    return {false, std::move(gnome_gamma)};
  }
  debug.Write(
      "This Wayland compositor lets no program change the screens' colours (it offers no "
      "gamma control to programs): Tavimora ends. The desktop's own night colour setting "
      "warms the screen there.");
  // through_x11 is false with no gamma: neither X nor the compositor can be used, and the unused
  // connection closes as it goes out of scope.
  return {false, nullptr};
}

}  // namespace tavimora::wayland_platform
