/*
 * Cuts a window's box to the screen by intersecting the two rectangles, keeping one edge pixel
 * when nothing overlaps.
 */
#include "platform/screen_cut.h"

#include <algorithm>

namespace tavimora {

namespace {

bool IsEmpty(const Rect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

ScreenCut CutToScreen(const Rect& box, const Rect& screen) {
  if (IsEmpty(screen)) return {box, {0, 0}};
  const Rect shown{std::max(box.left, screen.left), std::max(box.top, screen.top),
                   std::min(box.right, screen.right), std::min(box.bottom, screen.bottom)};
  if (IsEmpty(shown)) {
    // Clamping to right - 1 keeps the pixel inside the screen; e.g. box left 2000 on screen
    // 0..1920 gives x 1919.
    const int x = std::clamp(box.left, screen.left, screen.right - 1);
    const int y = std::clamp(box.top, screen.top, screen.bottom - 1);
    return {{x, y, x + 1, y + 1}, {-1, -1}};
  }
  return {shown, {shown.left - box.left, shown.top - box.top}};
}

}  // namespace tavimora
