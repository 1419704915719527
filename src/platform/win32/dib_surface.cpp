/*
 * Keeps a DIB section selected into its own memory context; Resize rebuilds both only on a size
 * change, and Free, also run by the destructor, puts the context's old bitmap back first.
 */
#include "platform/win32/dib_surface.h"

#include <utility>

namespace tavimora::win32 {

DibSurface::~DibSurface() {
  Free();
}

bool DibSurface::Resize(int width, int height) {
  if (Fits(width, height)) return true;
  Free();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as the renderer writes rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  BitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  DeviceContext context(CreateCompatibleDC(nullptr));
  // Free already ran, so a failure here leaves the surface empty, with Fits false for every size.
  if (!bitmap || !context) return false;
  previous_ = SelectObject(context.get(), bitmap.get());
  bitmap_ = std::move(bitmap);
  context_ = std::move(context);
  pixels_ = static_cast<std::uint32_t*>(bits);
  width_ = width;
  height_ = height;
  return true;
}

void DibSurface::Free() {
  if (context_) SelectObject(context_.get(), previous_);
  context_.reset();
  bitmap_.reset();
  previous_ = nullptr;
  pixels_ = nullptr;
  width_ = height_ = 0;
}

}  // namespace tavimora::win32
