#pragma once

namespace tavimora::qt {

// The windows are placed by their own coordinates (the ball at the screen's right edge), which
// a Wayland compositor does not let a toplevel window choose, while it keeps the places of X11
// windows through Xwayland. In a Wayland session with Xwayland at hand, and unless the user
// chose a platform, Qt is told to use X11 before it starts; without Xwayland it keeps its own
// choice.
void KeepWindowsOnXwayland();

}  // namespace tavimora::qt
