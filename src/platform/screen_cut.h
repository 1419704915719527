#pragma once

#include "platform/geometry.h"

namespace tavimora {

// The part of a window's box that lies on the primary screen, where the window is put, and
// the point of its drawing that shows at that part's top-left corner (in the box's own
// pixels).
struct ScreenCut {
  Rect shown;
  Point origin;
  // Whether no part of the box is on the screen (then `shown` is the one pixel kept there).
  bool OffScreen() const { return origin.x < 0; }
  bool operator==(const ScreenCut&) const = default;
};

// Cuts `box` to `screen`, both in the same pixels, right and bottom edges excluded. A box
// wholly off the screen keeps one pixel at the screen's nearest edge that shows the point just
// above and left of the drawing, where nothing is drawn: a window of no size cannot be shown
// on every system. With no screen known (an empty one) nothing is cut.
ScreenCut CutToScreen(const Rect& box, const Rect& screen);

}  // namespace tavimora
