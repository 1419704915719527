#pragma once

#include "platform/window.h"

typedef struct _XDisplay Display;

namespace tavimora::linux_platform {

// Where the primary screen lies on the X desktop, as RandR 1.3 names it: the primary output's
// rectangle; where no output is primary or the primary one is off, the first output that is
// on, as X desktops take it. Empty when all are off; the whole root where the server names no
// output. Asks the server: several round trips, inside an error trap of its own.
Rect PrimaryOutputBounds(Display* display);

}  // namespace tavimora::linux_platform
