#pragma once

// Reading and writing PNG files with GDI+, for comparing what the renderer draws with the
// reference renders. GDI+ must be started.
#include "platform/win32/windows_api.h"
// The COM types that GDI+ needs, which the lean system header leaves out.
#include <objidl.h>
// GDI+ needs the system header's types first.
#include <gdiplus.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/premultiplied_image.h"

namespace tavimora::win32 {

// A file of the build machine's file system as Wine's programs reach it: Z: is its root.
inline std::wstring HostPath(const std::string& path) {
  return L"Z:" + std::wstring(path.begin(), path.end());
}

inline PremultipliedImage LoadPng(const std::wstring& path) {
  Gdiplus::Bitmap bitmap(path.c_str());
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return {};
  PremultipliedImage image(static_cast<int>(bitmap.GetWidth()),
                           static_cast<int>(bitmap.GetHeight()));
  Gdiplus::Rect all(0, 0, image.width, image.height);
  Gdiplus::BitmapData data{};
  if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) !=
      Gdiplus::Ok)
    return {};
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(&image.pixels[static_cast<std::size_t>(y) * image.width],
                static_cast<const BYTE*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
                static_cast<std::size_t>(image.width) * 4);
  }
  bitmap.UnlockBits(&data);
  return image;
}

inline bool SavePng(const PremultipliedImage& image, const std::wstring& path) {
  UINT count = 0, size = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
  std::vector<BYTE> buffer(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (std::wcscmp(encoders[i].MimeType, L"image/png") != 0) continue;
    Gdiplus::Bitmap bitmap(
        image.width, image.height, image.width * 4, PixelFormat32bppPARGB,
        reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(image.pixels.data())));
    return bitmap.Save(path.c_str(), &encoders[i].Clsid, nullptr) == Gdiplus::Ok;
  }
  return false;
}

}  // namespace tavimora::win32
