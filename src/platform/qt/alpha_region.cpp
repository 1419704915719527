#include "platform/qt/alpha_region.h"

#include <QTransform>
#include <vector>

namespace tavimora::qt {

namespace {

using Runs = std::vector<std::pair<int, int>>;  // [start, end) of opaque enough pixels

Runs RowRuns(const QRgb* row, int width, int threshold) {
  Runs runs;
  int x = 0;
  while (x < width) {
    while (x < width && qAlpha(row[x]) <= threshold) ++x;
    const int start = x;
    while (x < width && qAlpha(row[x]) > threshold) ++x;
    if (x > start) runs.emplace_back(start, x);
  }
  return runs;
}

}  // namespace

QRegion AlphaRegion(const QImage& source, int threshold) {
  const QImage image = source.format() == QImage::Format_ARGB32_Premultiplied ||
                               source.format() == QImage::Format_ARGB32
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Rows with the same runs are merged into one band of rectangles, which keeps the region
  // (and the X shape request) small for the artwork's large flat areas.
  std::vector<QRect> rects;
  Runs band;
  int band_top = 0;
  auto close_band = [&](int bottom) {
    for (const auto& [start, end] : band) rects.emplace_back(start, band_top, end - start,
                                                             bottom - band_top);
  };
  for (int y = 0; y < image.height(); ++y) {
    Runs runs = RowRuns(reinterpret_cast<const QRgb*>(image.constScanLine(y)), image.width(),
                        threshold);
    if (runs != band) {
      close_band(y);
      band = std::move(runs);
      band_top = y;
    }
  }
  close_band(image.height());

  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  const double ratio = image.devicePixelRatio();
  if (ratio == 1) return region;
  // Device pixels to logical ones, rounding outward so no drawn pixel loses the mouse.
  QRegion logical;
  for (const QRect& r : region) {
    logical += QRectF(r.x() / ratio, r.y() / ratio, r.width() / ratio, r.height() / ratio)
                   .toAlignedRect();
  }
  return logical;
}

}  // namespace tavimora::qt
