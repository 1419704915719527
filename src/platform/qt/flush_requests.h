#pragma once

namespace tavimora::qt {

// Sends what Qt has queued for the window system now. On X11 Qt leaves requests in its
// connection's buffer until something else makes it write, which at rest may be minutes.
void FlushRequests();

}  // namespace tavimora::qt
