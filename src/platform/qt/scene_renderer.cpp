#include "platform/qt/scene_renderer.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "platform/qt/font_resolution.h"
#include "platform/qt/glow.h"

namespace tavimora::qt {

namespace {

// Text sizes are the em height in the scene's pixels. Read as points, the boxes that were
// laid out around them could not hold them: "白天" at 19 in its 50-pixel box and the notice
// at 11 in its 207-pixel box would each break onto a second line.
constexpr double kPixelsPerFontSize = 1.0;

// "thumbbarstyle": the disc picture in a 44 x 31 box centred on the thumb.
constexpr QSizeF kThumbBox(44, 31);
constexpr QRectF kThumbPicture(0, -4, 43, 40);
const QColor kThumbGlowColor(0x00, 0x93, 0xBC);
constexpr double kThumbGlowSoftness = 0.9;
constexpr double kThumbGlowOpacity = 0.9;
constexpr double kGlowRadiusPerSoftness = 14;  // pixels of blur at softness 1

// "ProgressBar1Style1".
constexpr double kTrackRadius = 2;
const QColor kTrackOutline(0xC7, 0xC7, 0xC7);
const QColor kIndicatorFill(0x75, 0xB1, 0xE5);
const QColor kHighlightFill(0x7A, 0xAA, 0xFB);
constexpr double kHighlightRadius = 9;
constexpr double kHighlightWidth = 50;
constexpr double kHighlightFrom = -50;
constexpr double kHighlightTo = 800;

QColor FromArgb(scene::Argb argb) {
  return QColor::fromRgba(static_cast<QRgb>(argb));
}

QSize DevicePixels(QSizeF logical, double device_pixel_ratio) {
  return QSize(static_cast<int>(std::lround(logical.width() * device_pixel_ratio)),
               static_cast<int>(std::lround(logical.height() * device_pixel_ratio)));
}

double BarFraction(const scene::ProgressBar& bar) {
  const double range = double(bar.Maximum()) - bar.Minimum();
  if (range <= 0) return 0;
  return std::clamp((double(bar.Value()) - bar.Minimum()) / range, 0.0, 1.0);
}

void CollectBars(const scene::Element& element, std::vector<QRectF>& boxes) {
  if (!element.Visible()) return;
  if (dynamic_cast<const scene::ProgressBar*>(&element)) {
    boxes.emplace_back(element.SceneX(), element.SceneY(), element.Width(), element.Height());
  }
  for (const auto& child : element.Children()) CollectBars(*child, boxes);
}

}  // namespace

QRectF FitPicture(QSizeF picture_size, const QRectF& box) {
  if (picture_size.isEmpty()) return box;
  const double scale =
      std::min({1.0, box.width() / picture_size.width(), box.height() / picture_size.height()});
  const QSizeF size = picture_size * scale;
  return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

std::vector<QRectF> ShownProgressBarBoxes(scene::Scene& scene) {
  std::vector<QRectF> boxes;
  CollectBars(scene.Root(), boxes);
  return boxes;
}

QImage SceneRenderer::Render(scene::Scene& scene, double device_pixel_ratio, qint64 highlight_ms) {
  QImage image(DevicePixels(QSizeF(scene.Width(), scene.Height()), device_pixel_ratio),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(device_pixel_ratio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  Paint(painter, scene, highlight_ms);
  return image;
}

QImage SceneRenderer::RenderArea(scene::Scene& scene, const QRect& area, double device_pixel_ratio,
                                 qint64 highlight_ms) {
  QImage image(DevicePixels(QSizeF(area.size()), device_pixel_ratio),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(device_pixel_ratio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.translate(-area.topLeft());
  Paint(painter, scene, highlight_ms, area);
  return image;
}

void SceneRenderer::Paint(QPainter& painter, scene::Scene& scene, qint64 highlight_ms,
                          const QRect& area) {
  device_pixel_ratio_ = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  highlight_ms_ = highlight_ms;
  area_ = area;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  PaintElement(painter, scene.Root(), QPointF());
}

// `origin` is the parent's top-left corner in the scene. An element whose own drawing lies
// outside the area being drawn is passed over, though its children may still meet the area.
void SceneRenderer::PaintElement(QPainter& painter, const scene::Element& element, QPointF origin) {
  if (!element.Visible()) return;
  origin += QPointF(element.X(), element.Y());
  painter.save();
  painter.translate(element.X(), element.Y());
  const scene::Box drawn = element.DrawnBox();
  if (area_.isNull() ||
      QRectF(origin.x() + drawn.x, origin.y() + drawn.y, drawn.width, drawn.height)
          .intersects(area_)) {
    PaintOwn(painter, element);
  }
  for (const auto& child : element.Children()) PaintElement(painter, *child, origin);
  painter.restore();
}

void SceneRenderer::PaintOwn(QPainter& painter, const scene::Element& element) {
  if (auto* image = dynamic_cast<const scene::Image*>(&element)) {
    PaintImage(painter, *image);
  } else if (auto* text = dynamic_cast<const scene::Text*>(&element)) {
    PaintText(painter, *text);
  } else if (auto* track = dynamic_cast<const scene::TrackBar*>(&element)) {
    PaintTrackBar(painter, *track);
  } else if (auto* bar = dynamic_cast<const scene::ProgressBar*>(&element)) {
    PaintProgressBar(painter, *bar);
  } else if (auto* rectangle = dynamic_cast<const scene::Rectangle*>(&element)) {
    PaintRectangle(painter, *rectangle);
  }
}

void SceneRenderer::PaintPicture(QPainter& painter, const QString& asset, QRectF box) {
  const QImage& picture = pictures_.Get(asset, DevicePixels(box.size(), device_pixel_ratio_));
  if (picture.isNull()) return;
  const QTransform to_device = painter.deviceTransform();
  if (to_device.type() <= QTransform::TxTranslate && QSizeF(picture.size()) == box.size()) {
    // Drawn pixel for pixel, the picture goes to the nearest whole pixel, and a half pixel
    // is rounded away from zero: up right of and below the painter's origin, down left of
    // and above it. Rounding halves up everywhere draws a part of the scene exactly as it
    // is in the whole, wherever the part is cut.
    const QPointF device = to_device.map(box.topLeft());
    box.moveTopLeft(to_device.inverted().map(
        QPointF(std::floor(device.x() + 0.5), std::floor(device.y() + 0.5))));
  }
  painter.drawImage(box, picture, QRectF(picture.rect()));
}

void SceneRenderer::PaintImage(QPainter& painter, const scene::Image& image) {
  const scene::Picture& picture = image.GetPicture();
  if (picture.asset.empty()) return;
  const QString asset = QString::fromStdString(picture.asset);
  QSizeF stored(picture.width, picture.height);
  if (stored.isEmpty()) stored = pictures_.NaturalSize(asset);
  PaintPicture(painter, asset, FitPicture(stored, QRectF(0, 0, image.Width(), image.Height())));
}

void SceneRenderer::PaintText(QPainter& painter, const scene::Text& text) {
  QFont font(ResolveFontFamily(text.font_family));
  font.setPixelSize(
      std::max(1, static_cast<int>(std::lround(text.font_size * kPixelsPerFontSize))));
  painter.setFont(font);
  painter.setPen(FromArgb(text.color));
  const int horizontal = text.align == scene::TextAlign::Left ? Qt::AlignLeft : Qt::AlignHCenter;
  // Several boxes are lower than their font: the text is centred on the box and overflows.
  painter.drawText(QRectF(0, 0, text.Width(), text.Height()),
                   horizontal | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextDontClip,
                   QString::fromStdString(text.GetText()));
}

void SceneRenderer::PaintTrackBar(QPainter& painter, const scene::TrackBar& bar) {
  // The track itself is invisible: the progress bar under the dial shows it.
  const QPointF thumb_centre(bar.ThumbOffset() + bar.ThumbWidth() / 2, bar.Height() / 2);
  const QPointF box_origin = thumb_centre - QPointF(kThumbBox.width() / 2, kThumbBox.height() / 2);
  const QString asset = QString::fromLatin1(kThumbAsset);
  const QRectF picture_box =
      FitPicture(pictures_.NaturalSize(asset), kThumbPicture.translated(box_origin));
  if (bar.ThumbHovered()) {
    const QSize pixels = DevicePixels(picture_box.size(), device_pixel_ratio_);
    const quint64 key = (quint64(pixels.width()) << 32) | quint64(pixels.height());
    auto glow = thumb_glows_.constFind(key);
    if (glow == thumb_glows_.constEnd()) {
      const int radius = static_cast<int>(
          std::lround(kThumbGlowSoftness * kGlowRadiusPerSoftness * device_pixel_ratio_));
      glow = thumb_glows_.insert(
          key, MakeGlow(pictures_.Get(asset, pixels), kThumbGlowColor, radius, kThumbGlowOpacity));
    }
    if (!glow->isNull()) {
      const double margin = (glow->width() - pixels.width()) / 2.0 / device_pixel_ratio_;
      painter.drawImage(picture_box.adjusted(-margin, -margin, margin, margin), *glow,
                        QRectF(glow->rect()));
    }
  }
  PaintPicture(painter, asset, picture_box);
}

void SceneRenderer::PaintProgressBar(QPainter& painter, const scene::ProgressBar& bar) {
  const QRectF track(0, 0, bar.Width(), bar.Height());
  QLinearGradient gradient(track.topLeft(), track.bottomLeft());
  gradient.setColorAt(0, QColor(0xC1, 0xC1, 0xC1));
  gradient.setColorAt(0.248, QColor(0xDE, 0xDE, 0xDE));
  gradient.setColorAt(0.836, QColor(0xBE, 0xB7, 0xB7));
  gradient.setColorAt(1, QColor(0xDA, 0xDA, 0xDA));
  painter.setPen(QPen(kTrackOutline, 1));
  painter.setBrush(gradient);
  painter.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), kTrackRadius, kTrackRadius);

  const QRectF inner = track.adjusted(1, 1, -1, -1);
  const QRectF indicator(inner.topLeft(), QSizeF(inner.width() * BarFraction(bar), inner.height()));
  if (indicator.isEmpty()) return;
  painter.setPen(Qt::NoPen);
  painter.setBrush(kIndicatorFill);
  painter.drawRect(indicator);

  const double phase = double(highlight_ms_ % kHighlightPeriodMs) / kHighlightPeriodMs;
  const double x = kHighlightFrom + (kHighlightTo - kHighlightFrom) * phase;
  const QRectF highlight(indicator.left() + x, indicator.top(), kHighlightWidth,
                         indicator.height());
  if (!highlight.intersects(indicator)) return;
  painter.save();
  painter.setClipRect(indicator, Qt::IntersectClip);
  painter.setBrush(kHighlightFill);
  painter.drawRoundedRect(highlight, kHighlightRadius, kHighlightRadius);
  painter.restore();
}

void SceneRenderer::PaintRectangle(QPainter& painter, const scene::Rectangle& rectangle) {
  painter.scale(1, rectangle.scale_y);
  const QRectF box(0, 0, rectangle.Width(), rectangle.Height());
  painter.fillRect(box, FromArgb(rectangle.fill));
  painter.setPen(QPen(FromArgb(rectangle.stroke), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace tavimora::qt
