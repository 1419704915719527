#include "platform/qt/picture_cache.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace tavimora::qt {

PictureCache::PictureCache() = default;
PictureCache::~PictureCache() = default;

QString PictureCache::AssetPath(const QString& asset) {
  return QStringLiteral(":/assets/") + asset + QStringLiteral(".svg");
}

QSvgRenderer* PictureCache::Renderer(const QString& asset) {
  auto found = renderers_.constFind(asset);
  if (found != renderers_.constEnd()) return found->get();
  std::shared_ptr<QSvgRenderer> renderer;
  const QString path = AssetPath(asset);
  if (QFile::exists(path)) {
    renderer = std::make_shared<QSvgRenderer>(path);
    if (!renderer->isValid()) renderer.reset();
  }
  if (!renderer) {
    qWarning("Tavimora: the picture \"%s\" is missing from the program's artwork; it is left "
             "out. Rebuild the program with assets/%s.svg in place.",
             qUtf8Printable(asset), qUtf8Printable(asset));
  }
  renderers_.insert(asset, renderer);
  return renderer.get();
}

QSize PictureCache::NaturalSize(const QString& asset) {
  QSvgRenderer* renderer = Renderer(asset);
  return renderer ? renderer->defaultSize() : QSize();
}

const QImage& PictureCache::Get(const QString& asset, QSize pixel_size) {
  static const QImage kNone;
  if (pixel_size.isEmpty()) return kNone;
  const Key key{asset, pixel_size};
  auto found = images_.constFind(key);
  if (found != images_.constEnd()) return *found;

  QImage image;
  if (QSvgRenderer* renderer = Renderer(asset)) {
    image = QImage(pixel_size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixel_size)));
  }
  return *images_.insert(key, image);
}

}  // namespace tavimora::qt
