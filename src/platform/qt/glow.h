#pragma once

#include <QColor>
#include <QImage>

namespace tavimora::qt {

// A soft halo in `color` around the opaque parts of `source`: its alpha, blurred by
// `radius` pixels and scaled by `opacity`. The result is `radius` pixels larger on each side
// than the source, so it is drawn at the source's place moved by -radius.
QImage MakeGlow(const QImage& source, QColor color, int radius, double opacity);

}  // namespace tavimora::qt
