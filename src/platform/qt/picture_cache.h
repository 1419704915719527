#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

class QSvgRenderer;

namespace tavimora::qt {

// The artwork, rendered from its SVG at the exact device pixel size it is shown at and kept,
// so that a repaint is a plain copy and high-DPI screens stay sharp.
class PictureCache {
 public:
  PictureCache();
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture at `pixel_size`; a null image when the asset is missing or the size empty.
  const QImage& Get(const QString& asset, QSize pixel_size);
  // The size the drawing was made at, for pictures that do not state one.
  QSize NaturalSize(const QString& asset);

  // Where the artwork lives: embedded in the program.
  static QString AssetPath(const QString& asset);

 private:
  QSvgRenderer* Renderer(const QString& asset);

  struct Key {
    QString asset;
    QSize size;
    bool operator==(const Key& other) const {
      return asset == other.asset && size == other.size;
    }
  };
  friend size_t qHash(const Key& key, size_t seed) {
    return qHashMulti(seed, key.asset, key.size.width(), key.size.height());
  }

  QHash<QString, std::shared_ptr<QSvgRenderer>> renderers_;  // null entry: asset missing
  QHash<Key, QImage> images_;
};

}  // namespace tavimora::qt
