/*
 * Copies the source's alpha into a zero-padded plane, blurs it with scene::BlurAlpha, and paints
 * the result back as colour premultiplied by that alpha.
 */
#include "platform/qt/glow.h"

#include <algorithm>
#include <vector>

#include "scene/alpha_blur.h"

namespace tavimora::qt {

QImage MakeGlow(const QImage& source, QColor color, int radius, double opacity) {
  if (source.isNull()) return {};
  // A radius below 1 becomes 1, so the result is always at least one pixel larger on each side.
  radius = std::max(radius, 1);
  const QImage alpha_source = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int width = source.width() + 2 * radius;
  const int height = source.height() + 2 * radius;

  // The margin starts at zero alpha, which gives the blur room to spread past the source's edges.
  std::vector<int> plane(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < source.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(alpha_source.constScanLine(y));
    for (int x = 0; x < source.width(); ++x) {
      plane[static_cast<size_t>(y + radius) * width + x + radius] = qAlpha(row[x]);
    }
  }
  scene::BlurAlpha(plane, width, height, radius);

  QImage glow(width, height, QImage::Format_ARGB32_Premultiplied);
  // With opacity 0.5 and a fully opaque colour, scale is 0.5, so a blurred alpha of 200 becomes
  // 100.
  const double scale = std::clamp(opacity, 0.0, 1.0) * color.alphaF();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(glow.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int a = static_cast<int>(plane[static_cast<size_t>(y) * width + x] * scale + 0.5);
      // Each channel is multiplied by a/255 to keep the premultiplied format: red 255 at alpha 100
      // is stored as 100.
      row[x] = qRgba(color.red() * a / 255, color.green() * a / 255, color.blue() * a / 255, a);
    }
  }
  return glow;
}

}  // namespace tavimora::qt
