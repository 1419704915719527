/*
 * Turns float boxes into whole-pixel rectangles and keeps damage lists in which no two rectangles
 * overlap, merging each newcomer with every one it meets into their bounding rectangle.
 */
#include "scene/damage.h"

#include <algorithm>
#include <cmath>

namespace tavimora::scene {

PixelRect CoveringPixels(float x, float y, float width, float height) {
  // Zero, negative or NaN sizes give an empty rectangle; x 1.5, width 2 gives left 1, right 4.
  if (!(width > 0 && height > 0)) return {};
  return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
          static_cast<int>(std::ceil(x + width)), static_cast<int>(std::ceil(y + height))};
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  // An empty rectangle is skipped, so it cannot pull the union out to its own corner.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

bool Intersects(const PixelRect& a, const PixelRect& b) {
  return !a.Empty() && !b.Empty() && a.left < b.right && b.left < a.right && a.top < b.bottom &&
         b.top < a.bottom;
}

void AddRect(std::vector<PixelRect>& rects, PixelRect rect) {
  if (rect.Empty()) return;
  // A merged rectangle may now reach others: keep merging until it stands alone.
  for (auto it = rects.begin(); it != rects.end();) {
    if (Intersects(*it, rect)) {
      rect = Union(*it, rect);
      rects.erase(it);
      // Starts over because the grown rectangle may now reach entries already passed. Rectangles
      // that only touch stay separate, since right and bottom are open.
      it = rects.begin();
    } else {
      ++it;
    }
  }
  rects.push_back(rect);
}

}  // namespace tavimora::scene
