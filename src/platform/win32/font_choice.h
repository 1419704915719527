#pragma once

#include <string>

namespace tavimora::win32 {

// The family to draw a text with: the designed one where it is installed, otherwise the
// first installed CJK face we know, so that the Chinese labels never fall back to boxes.
// GDI+ must be started. Answers are kept: texts are drawn on every repaint.
std::wstring ResolveFontFamily(const std::string& designed_family);

}  // namespace tavimora::win32
