#include "platform/qt/glow.h"

#include <algorithm>
#include <vector>

namespace tavimora::qt {

namespace {

// One box blur along rows (stride 1) or columns (stride width) of an alpha plane; three
// passes come close to a Gaussian.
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

QImage MakeGlow(const QImage& source, QColor color, int radius, double opacity) {
  if (source.isNull()) return {};
  radius = std::max(radius, 1);
  const QImage alpha_source = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int width = source.width() + 2 * radius;
  const int height = source.height() + 2 * radius;

  std::vector<int> plane(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < source.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(alpha_source.constScanLine(y));
    for (int x = 0; x < source.width(); ++x) {
      plane[static_cast<size_t>(y + radius) * width + x + radius] = qAlpha(row[x]);
    }
  }
  const int pass_radius = std::max(radius / 3, 1);
  for (int pass = 0; pass < 3; ++pass) {
    BoxBlur(plane, width, height, pass_radius, true);
    BoxBlur(plane, width, height, pass_radius, false);
  }

  QImage glow(width, height, QImage::Format_ARGB32_Premultiplied);
  const double scale = std::clamp(opacity, 0.0, 1.0) * color.alphaF();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(glow.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int a = static_cast<int>(plane[static_cast<size_t>(y) * width + x] * scale + 0.5);
      row[x] = qRgba(color.red() * a / 255, color.green() * a / 255, color.blue() * a / 255, a);
    }
  }
  return glow;
}

}  // namespace tavimora::qt
