#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>

#include "platform/debug_output.h"

namespace tavimora::qt {

// The artwork at the exact device pixel size it is shown at, kept, so that a repaint is a
// plain copy and high-DPI screens stay sharp. Every size the windows are drawn at on the
// usual display scales comes from a PNG rendered from the SVG at build time: a decode, with
// no SVG parsed or rasterised while the program starts. Any other size is drawn from the SVG
// itself through Qt's SVG image plugin, which is loaded only then.
class PictureCache {
 public:
  // What goes wrong (a picture missing, one drawn softer than it could be) is said on `debug`,
  // by default standard error, where the program's own diagnostics go on these desktops.
  explicit PictureCache(DebugOutput& debug = StandardError());
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture at `pixel_size`; a null image when the asset is missing or the size empty.
  const QImage& Get(const QString& asset, QSize pixel_size);
  // The size the drawing was made at, for pictures that do not state one; empty when the
  // asset is missing.
  QSize NaturalSize(const QString& asset);

  // The pictures that had no PNG for their size, as "asset WIDTHxHEIGHT".
  const QSet<QString>& MissingRenditions() const { return missing_renditions_; }

 private:
  static DebugOutput& StandardError();
  QImage Load(const QString& asset, QSize pixel_size);
  QImage DrawFromSvg(const QString& asset, QSize pixel_size);

  struct Key {
    QString asset;
    QSize size;
    bool operator==(const Key& other) const { return asset == other.asset && size == other.size; }
  };
  friend size_t qHash(const Key& key, size_t seed) {
    return qHashMulti(seed, key.asset, key.size.width(), key.size.height());
  }

  DebugOutput& debug_;
  QHash<QString, QSize> natural_sizes_;  // empty size: the asset is missing
  QHash<Key, QImage> images_;
  QSet<QString> missing_renditions_;
};

}  // namespace tavimora::qt
