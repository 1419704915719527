#pragma once

#include <cstdint>
#include <vector>

namespace tavimora::win32 {

// Pixels as a layered window and GDI+'s PixelFormat32bppPARGB hold them: rows top-down,
// each pixel 0xAARRGGBB with the colour already multiplied by the alpha.
struct PremultipliedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  PremultipliedImage() = default;
  PremultipliedImage(int w, int h)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
  bool Empty() const { return width <= 0 || height <= 0; }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace tavimora::win32
