/*
 * Blurs an alpha plane in place with sliding-sum box blurs: each pass copies one row or column
 * out, then walks a running sum across it, so the work per pixel stays the same whatever the
 * radius. BlurAlpha runs three row-then-column pairs.
 */
#include "scene/alpha_blur.h"

#include <algorithm>

namespace tavimora::scene {

namespace {

// One box blur along rows (stride 1) or columns (stride width).
void BoxBlur(std::vector<int>& plane, int width, int height, int radius, bool along_rows) {
  const int lines = along_rows ? height : width;
  const int length = along_rows ? width : height;
  const int step = along_rows ? 1 : width;
  const int window = 2 * radius + 1;
  std::vector<int> line(length);
  for (int l = 0; l < lines; ++l) {
    const int start = along_rows ? l * width : l;
    for (int i = 0; i < length; ++i) line[i] = plane[start + i * step];
    int sum = 0;
    // Pixels past either end count as zero, and the sum is always divided by the full window, so
    // alpha fades near the plane's border.
    for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? line[i] : 0;
    for (int i = 0; i < length; ++i) {
      plane[start + i * step] = sum / window;
      const int leaving = i - radius;
      const int entering = i + radius + 1;
      if (leaving >= 0) sum -= line[leaving];
      if (entering < length) sum += line[entering];
    }
  }
}

}  // namespace

void BlurAlpha(std::vector<int>& plane, int width, int height, int radius) {
  // Each pass takes a third of the radius, at least 1: radius 9 gives pass radius 3 (window 7),
  // radius 2 gives 1 (window 3).
  const int pass_radius = std::max(radius / 3, 1);
  for (int pass = 0; pass < 3; ++pass) {
    BoxBlur(plane, width, height, pass_radius, true);
    BoxBlur(plane, width, height, pass_radius, false);
  }
}

}  // namespace tavimora::scene
