#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tavimora::qt {

// PNG files held in memory, read with libpng (which Qt's own PNG reader loads anyway).
// Going through QImageReader instead would first make Qt search its image plugin folder,
// which costs the program's start more than the whole picture.

// The size its header gives; empty when `png` is no PNG.
QSize PngSize(const QByteArray& png);
// The pixels as Format_ARGB32_Premultiplied; a null image when `png` cannot be read.
QImage DecodePng(const QByteArray& png);

}  // namespace tavimora::qt
