#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/win32/unique_handle.h"

namespace tavimora::win32 {

// A 32-bit top-down DIB section, selected into a memory device context of its own: pixels
// that a renderer writes in place and that a layered window takes from the context.
class DibSurface {
 public:
  DibSurface() = default;
  ~DibSurface();
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;

  // Whether the surface is there at exactly this size.
  bool Fits(int width, int height) const {
    return pixels_ != nullptr && width == width_ && height == height_;
  }
  // Makes the surface width x height unless it fits already; its pixels are undefined then.
  // False when the system gives none, and the surface is empty.
  bool Resize(int width, int height);

  HDC Context() const { return context_.get(); }
  // Rows top-down, premultiplied 0xAARRGGBB; null while empty.
  std::uint32_t* Pixels() const { return pixels_; }

 private:
  void Free();

  BitmapHandle bitmap_;
  DeviceContext context_;
  HGDIOBJ previous_ = nullptr;  // the context's own bitmap, put back before it goes
  std::uint32_t* pixels_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace tavimora::win32
