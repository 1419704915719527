#pragma once

#include <vector>

namespace tavimora::scene {

// Blurs a plane of alpha values (0..255, row by row) by about `radius` pixels: three box
// blurs along rows and columns, which come close to a Gaussian. The glow around the dial's
// thumb is this blur of the thumb's alpha, so every renderer draws the same halo.
void BlurAlpha(std::vector<int>& plane, int width, int height, int radius);

}  // namespace tavimora::scene
