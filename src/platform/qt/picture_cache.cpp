#include "platform/qt/picture_cache.h"

#include <QImageReader>
#include <QResource>

#include "platform/linux/stderr_debug_output.h"
#include "platform/qt/png_picture.h"
#include "platform/say_once.h"

namespace tavimora::qt {

namespace {

// Where the build put the artwork inside the program: the PNG renditions, named as
// cmake/pictures.cmake names them, and the SVGs they were rendered from.
QString RenditionPath(const QString& asset, QSize size = QSize()) {
  QString path = QStringLiteral(":/pictures/") + asset;
  if (!size.isEmpty()) {
    path += QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
  }
  return path + QStringLiteral(".png");
}

QString SvgPath(const QString& asset) {
  return QStringLiteral(":/assets/") + asset + QStringLiteral(".svg");
}

// The embedded file's bytes, read in place; empty when there is no such file.
QByteArray Embedded(const QString& path) {
  QResource resource(path);
  return resource.isValid() ? resource.uncompressedData() : QByteArray();
}

}  // namespace

PictureCache::PictureCache(DebugOutput& debug) : debug_(debug) {}

DebugOutput& PictureCache::StandardError() {
  static linux_platform::StderrDebugOutput output;
  return output;
}

QSize PictureCache::NaturalSize(const QString& asset) {
  auto found = natural_sizes_.constFind(asset);
  if (found != natural_sizes_.constEnd()) return *found;
  // The header tells the size; the pixels are decoded when the picture is drawn.
  const QSize size = PngSize(Embedded(RenditionPath(asset)));
  if (size.isEmpty()) {
    debug_.Write(QStringLiteral("Tavimora: the picture \"%1\" is missing from the program's "
                                "artwork; it is left out. Rebuild the program with "
                                "assets/%1.svg in place.")
                     .arg(asset)
                     .toStdString());
  }
  natural_sizes_.insert(asset, size);
  return size;
}

const QImage& PictureCache::Get(const QString& asset, QSize pixel_size) {
  static const QImage kNone;
  if (pixel_size.isEmpty()) return kNone;
  const Key key{asset, pixel_size};
  auto found = images_.constFind(key);
  if (found != images_.constEnd()) return *found;
  return *images_.insert(key, Load(asset, pixel_size));
}

QImage PictureCache::Load(const QString& asset, QSize pixel_size) {
  const QSize natural = NaturalSize(asset);
  if (natural.isEmpty()) return QImage();
  const QByteArray exact =
      Embedded(pixel_size == natural ? RenditionPath(asset) : RenditionPath(asset, pixel_size));
  if (!exact.isEmpty()) return DecodePng(exact);
  missing_renditions_.insert(
      QStringLiteral("%1 %2x%3").arg(asset).arg(pixel_size.width()).arg(pixel_size.height()));
  return DrawFromSvg(asset, pixel_size);
}

QImage PictureCache::DrawFromSvg(const QString& asset, QSize pixel_size) {
  QImageReader reader(SvgPath(asset));
  reader.setScaledSize(pixel_size);
  const QImage image = reader.read();
  if (!image.isNull()) return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Sharp pictures at this scale need the plugin, which comes with Qt's SVG library: the
  // picture is still shown, scaled from the PNG at its own size.
  static SayOnce said;
  if (said.Now()) {
    debug_.Write(QStringLiteral("Tavimora: the pictures cannot be drawn sharp at this display "
                                "scale (%1: %2); they are scaled from their stored size and "
                                "look softer. Install Qt's SVG image plugin (package "
                                "libqt6svg6) to have them sharp.")
                     .arg(SvgPath(asset), reader.errorString())
                     .toStdString());
  }
  return DecodePng(Embedded(RenditionPath(asset)))
      .scaled(pixel_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace tavimora::qt
