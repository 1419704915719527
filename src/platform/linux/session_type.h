#pragma once

namespace tavimora::linux_platform {

// True in a Wayland session, where the compositor owns the display's gamma and ignores what
// X11 clients set.
bool IsWaylandSession();

}  // namespace tavimora::linux_platform
