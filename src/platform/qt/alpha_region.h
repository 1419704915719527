#pragma once

#include <QImage>
#include <QRegion>

namespace tavimora::qt {

// The part of `image` whose alpha exceeds `threshold`, in the image's logical coordinates
// (device pixels divided by its device pixel ratio). A window shaped by it lets the mouse
// through wherever nothing is drawn.
QRegion AlphaRegion(const QImage& image, int threshold);

}  // namespace tavimora::qt
