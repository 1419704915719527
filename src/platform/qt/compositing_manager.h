#pragma once

namespace tavimora::qt {

// Whether a compositing manager blends translucent windows on Qt's X display; without one,
// per-pixel alpha shows as black and windows need a shape instead. Asked on Qt's own connection,
// so that a window can be drawn before the platform's connection is open; true where Qt does
// not draw on X11.
bool CompositingManagerRuns();

}  // namespace tavimora::qt
