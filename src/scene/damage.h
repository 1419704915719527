#pragma once

#include <vector>

namespace tavimora::scene {

// A rectangle of whole pixels in scene coordinates; right and bottom are open.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  bool operator==(const PixelRect&) const = default;
};

// The smallest rectangle of whole pixels that covers the box.
PixelRect CoveringPixels(float x, float y, float width, float height);
// The smallest rectangle that holds both; an empty one adds nothing.
PixelRect Union(const PixelRect& a, const PixelRect& b);
bool Intersects(const PixelRect& a, const PixelRect& b);

// What has to be drawn again since a window last took its scene's damage, in scene
// coordinates. `repaint` covers every pixel that may differ; `outline` the part of it where
// the drawn outline (which pixels are drawn at all, and how opaque) may have changed: a
// picture shown, hidden, moved or replaced. Words of a text, the dial's thumb and the bar's
// fill change inside the opaque pictures they lie on, so they repaint without reshaping.
struct Damage {
  std::vector<PixelRect> repaint;
  std::vector<PixelRect> outline;  // always inside `repaint`
  bool Empty() const { return repaint.empty(); }
  bool OutlineChanged() const { return !outline.empty(); }
};

// Adds `rect` to a list of rectangles, merging it into one it overlaps, so that a burst of
// changes of one element (a dragged thumb) stays a single rectangle.
void AddRect(std::vector<PixelRect>& rects, PixelRect rect);

}  // namespace tavimora::scene
