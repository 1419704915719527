#pragma once

#include <QString>
#include <string>

namespace tavimora::qt {

// The family to draw a text with: the designed one where it is installed, otherwise a CJK
// sans that fontconfig knows, so that the Chinese labels never fall back to boxes.
QString ResolveFontFamily(const std::string& designed_family);

}  // namespace tavimora::qt
