#pragma once

namespace tavimora {

// Pixels on the desktop or in a window; a rectangle's right and bottom edges are excluded.
// Kept apart from the window interface, so that code which only measures need not see it.
struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
};

}  // namespace tavimora
