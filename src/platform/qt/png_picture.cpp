#include "platform/qt/png_picture.h"

#include <png.h>

namespace tavimora::qt {

namespace {

// Reading starts from the header; png_image_free releases what libpng kept, also after a
// failure.
class PngReading {
 public:
  explicit PngReading(const QByteArray& png) {
    image_.version = PNG_IMAGE_VERSION;
    ok_ = png_image_begin_read_from_memory(&image_, png.constData(), png.size()) != 0;
  }
  ~PngReading() { png_image_free(&image_); }
  PngReading(const PngReading&) = delete;
  PngReading& operator=(const PngReading&) = delete;

  bool ok() const { return ok_; }
  QSize size() const { return ok_ ? QSize(int(image_.width), int(image_.height)) : QSize(); }

  QImage Pixels() {
    if (!ok_) return QImage();
    // Format_ARGB32 holds each pixel as one 32-bit value 0xAARRGGBB, in the machine's order.
    image_.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage pixels(size(), QImage::Format_ARGB32);
    if (pixels.isNull() ||
        !png_image_finish_read(&image_, nullptr, pixels.bits(), pixels.bytesPerLine(), nullptr)) {
      return QImage();
    }
    return std::move(pixels).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }

 private:
  png_image image_{};
  bool ok_ = false;
};

}  // namespace

QSize PngSize(const QByteArray& png) {
  return PngReading(png).size();
}

QImage DecodePng(const QByteArray& png) {
  return PngReading(png).Pixels();
}

}  // namespace tavimora::qt
