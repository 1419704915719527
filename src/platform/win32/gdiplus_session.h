#pragma once

#include <cstdint>

namespace tavimora::win32 {

// GDI+ started for as long as this lives. The renderer draws pictures, text and shapes with
// GDI+: it is part of every Windows since XP, draws smoothed shapes and text into a 32-bit
// premultiplied bitmap and decodes PNG, and Wine 8 implements all of that, so the windows
// look the same under Wine as on Windows 10 and 11. Direct2D and DirectWrite would be the
// newer choice, but Wine 8 implements them only in part.
class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;

  bool Started() const { return token_ != 0; }

 private:
  std::uintptr_t token_ = 0;
};

}  // namespace tavimora::win32
