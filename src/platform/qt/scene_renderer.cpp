/*
 * Draws a scene's element tree with QPainter, either into a new image or through a widget's
 * painter. Paint keeps the pixel ratio, highlight time and area for the pass. PaintElement then
 * walks the tree depth first, translating by each element's offset and handing it to the PaintOwn
 * overload for its kind. Pictures come from the cache at their exact device-pixel size and are
 * placed unscaled by DrawMadeFor; the thumb's hover glow is cached per size. RenderArea draws a
 * part on the same pixels the whole would use.
 */
#include "platform/qt/scene_renderer.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "platform/qt/font_resolution.h"
#include "platform/qt/glow.h"
#include "scene/style_book.h"

namespace tavimora::qt {

namespace style = scene::style;

namespace {

QColor FromArgb(scene::Argb argb) {
  return QColor::fromRgba(static_cast<QRgb>(argb));
}

QRectF ToQt(const style::RectF& box) {
  return QRectF(box.x, box.y, box.width, box.height);
}

// The size is rounded to the nearest pixel, so 15 logical pixels at ratio 1.5 give 22.5, which
// becomes 23 device pixels.
QSize DevicePixels(QSizeF logical, double device_pixel_ratio) {
  return QSize(static_cast<int>(std::lround(logical.width() * device_pixel_ratio)),
               static_cast<int>(std::lround(logical.height() * device_pixel_ratio)));
}

}  // namespace

std::vector<QRectF> ShownProgressBarBoxes(scene::Scene& scene) {
  std::vector<style::RectF> bars;
  style::CollectShownBars(scene.Root(), bars);
  std::vector<QRectF> boxes;
  for (const style::RectF& bar : bars) boxes.emplace_back(bar.x, bar.y, bar.width, bar.height);
  return boxes;
}

QImage SceneRenderer::Render(scene::Scene& scene, double device_pixel_ratio, qint64 highlight_ms) {
  QImage image(DevicePixels(QSizeF(scene.Width(), scene.Height()), device_pixel_ratio),
               QImage::Format_ARGB32_Premultiplied);
  // With the ratio set, the painter works in scene units: at ratio 2, a 100 x 40 scene fills 200 x
  // 80 pixels.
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
  // The scene point area.topLeft() lands on the image's origin.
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
  // Saving and restoring undo the translation and any pen, brush, font or scale a PaintOwn sets,
  // but only after the children, who paint under it.
  painter.save();
  painter.translate(element.X(), element.Y());
  const scene::Box drawn = element.DrawnBox();
  // With a null area, everything is drawn. Otherwise the drawn box, moved into scene coordinates,
  // must meet the area: a 5 x 5 box at 10,10 under origin 100,0 is tested as 110,10 to 115,15.
  if (area_.isNull() ||
      QRectF(origin.x() + drawn.x, origin.y() + drawn.y, drawn.width, drawn.height)
          .intersects(area_)) {
    scene::VisitAsOwnKind(element, [&](const auto& own) { PaintOwn(painter, own); });
  }
  // Children come after their parent and in order, so later ones cover earlier ones.
  for (const auto& child : element.Children()) PaintElement(painter, *child, origin);
  painter.restore();
}

void SceneRenderer::PaintPicture(QPainter& painter, const QString& asset, QRectF box) {
  const QImage& picture = pictures_.Get(asset, DevicePixels(box.size(), device_pixel_ratio_));
  if (!picture.isNull()) DrawMadeFor(painter, picture, box);
}

void SceneRenderer::DrawMadeFor(QPainter& painter, const QImage& image, const QRectF& box) {
  // Under a scale or rotation, pixel-for-pixel placement cannot hold, so the image is stretched
  // into the box.
  if (painter.worldTransform().type() > QTransform::TxTranslate) {
    painter.drawImage(box, image, QRectF(image.rect()));
    return;
  }
  // The image was made for the box's size in device pixels, rounded: it is drawn pixel for
  // pixel, with no resampling that would blur it (and that Qt would spread over threads of
  // a pool kept for the life of the program). Its corner goes to the nearest whole device
  // pixel, a half pixel always up: rounding halves away from the painter's origin instead
  // would draw a part of the scene otherwise than the whole, where the part's cut moves the
  // origin past the picture.
  const QPointF device = painter.deviceTransform().map(box.topLeft());
  painter.save();
  // The world transform is replaced rather than combined, so with a scale of 1/ratio each image
  // pixel falls on one device pixel.
  painter.setWorldTransform(
      QTransform::fromScale(1 / device_pixel_ratio_, 1 / device_pixel_ratio_));
  // floor(x + 0.5) sends 12.5 to 13 and -12.5 to -12, where lround would give -13.
  painter.drawImage(QPointF(std::floor(device.x() + 0.5), std::floor(device.y() + 0.5)), image);
  painter.restore();
}

void SceneRenderer::PaintOwn(QPainter& painter, const scene::Image& image) {
  const scene::Picture& picture = image.GetPicture();
  if (picture.asset.empty()) return;
  const QString asset = QString::fromStdString(picture.asset);
  QSizeF stored(picture.width, picture.height);
  // A picture with no stored size takes the artwork's own size, so FitPicture still has
  // proportions to keep.
  if (stored.isEmpty()) stored = pictures_.NaturalSize(asset);
  PaintPicture(painter, asset,
               ToQt(style::FitPicture(stored.width(), stored.height(),
                                      {0, 0, image.Width(), image.Height()})));
}

void SceneRenderer::PaintOwn(QPainter& painter, const scene::Text& text) {
  QFont font(ResolveFontFamily(text.font_family));
  // The pixel size is kept at 1 or more, because a font size that rounds to 0 is not accepted by
  // QFont.
  font.setPixelSize(
      std::max(1, static_cast<int>(std::lround(text.font_size * style::kPixelsPerFontSize))));
  painter.setFont(font);
  painter.setPen(FromArgb(text.color));
  const int horizontal = text.align == scene::TextAlign::Left ? Qt::AlignLeft : Qt::AlignHCenter;
  // Several boxes are lower than their font: the text is centred on the box and overflows.
  painter.drawText(QRectF(0, 0, text.Width(), text.Height()),
                   horizontal | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextDontClip,
                   QString::fromStdString(text.GetText()));
}

void SceneRenderer::PaintOwn(QPainter& painter, const scene::TrackBar& bar) {
  // The track itself is invisible: the progress bar under the dial shows it.
  const QString asset = QString::fromLatin1(style::kThumbAsset);
  const QSizeF natural = pictures_.NaturalSize(asset);
  const QRectF picture_box = ToQt(style::ThumbPictureBox(bar, natural.width(), natural.height()));
  if (bar.ThumbHovered()) {
    const QSize pixels = DevicePixels(picture_box.size(), device_pixel_ratio_);
    // The key packs the width high and the height low: 40 x 30 device pixels give 40 << 32 | 30.
    const quint64 key = (quint64(pixels.width()) << 32) | quint64(pixels.height());
    auto glow = thumb_glows_.constFind(key);
    if (glow == thumb_glows_.constEnd()) {
      // The blur radius scales with the ratio, so the glow looks the same in logical units.
      const int radius = static_cast<int>(std::lround(
          style::kThumbGlowSoftness * style::kGlowRadiusPerSoftness * device_pixel_ratio_));
      glow = thumb_glows_.insert(
          key, MakeGlow(pictures_.Get(asset, pixels), FromArgb(style::kThumbGlowColor), radius,
                        style::kThumbGlowOpacity));
    }
    if (!glow->isNull()) {
      // The glow exceeds the thumb by its blur on each side. A 60-pixel glow around a 40-pixel
      // thumb at ratio 2 widens the box by 5 on each side.
      const double margin = (glow->width() - pixels.width()) / 2.0 / device_pixel_ratio_;
      DrawMadeFor(painter, *glow, picture_box.adjusted(-margin, -margin, margin, margin));
    }
  }
  PaintPicture(painter, asset, picture_box);
}

void SceneRenderer::PaintOwn(QPainter& painter, const scene::ProgressBar& bar) {
  const QRectF track(0, 0, bar.Width(), bar.Height());
  QLinearGradient gradient(track.topLeft(), track.bottomLeft());
  for (const style::GradientStop& stop : style::kTrackGradient) {
    gradient.setColorAt(stop.at, FromArgb(stop.color));
  }
  painter.setPen(QPen(FromArgb(style::kTrackOutline), 1));
  painter.setBrush(gradient);
  painter.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), style::kTrackRadius,
                          style::kTrackRadius);

  const QRectF inner = track.adjusted(1, 1, -1, -1);
  // The fill spans the inner width times the bar's fraction; a fraction of 0 leaves it empty, and
  // nothing more is drawn.
  const QRectF indicator(inner.topLeft(),
                         QSizeF(inner.width() * style::BarFraction(bar), inner.height()));
  if (indicator.isEmpty()) return;
  painter.setPen(Qt::NoPen);
  painter.setBrush(FromArgb(style::kIndicatorFill));
  painter.drawRect(indicator);

  const double x = style::HighlightOffset(highlight_ms_);
  const QRectF highlight(indicator.left() + x, indicator.top(), style::kHighlightWidth,
                         indicator.height());
  // The highlight's offset grows with the time; once it lies wholly beyond the fill, it is
  // skipped.
  if (!highlight.intersects(indicator)) return;
  painter.save();
  painter.setClipRect(indicator, Qt::IntersectClip);
  painter.setBrush(FromArgb(style::kHighlightFill));
  painter.drawRoundedRect(highlight, style::kHighlightRadius, style::kHighlightRadius);
  painter.restore();
}

void SceneRenderer::PaintOwn(QPainter& painter, const scene::Rectangle& rectangle) {
  // The vertical scale also applies to this element's children until PaintElement restores the
  // painter.
  painter.scale(1, rectangle.scale_y);
  const QRectF box(0, 0, rectangle.Width(), rectangle.Height());
  painter.fillRect(box, FromArgb(rectangle.fill));
  painter.setPen(QPen(FromArgb(rectangle.stroke), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace tavimora::qt
