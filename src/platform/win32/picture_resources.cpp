/*
 * Loads the program's pictures from PNG resources in its own executable and decodes them into
 * premultiplied pixels. ResourceName builds the resource name from an asset and an optional size.
 * Exact and Natural both go through Load, which looks in the cache first, then finds and locks the
 * resource and hands its bytes to DecodePng. Every name asked for stays in the cache, found or
 * not, for the object's life.
 */
#include "platform/win32/picture_resources.h"

#include <windows.h>
// The COM types that GDI+ needs, which the lean system header leaves out.
#include <objidl.h>
// GDI+ and the memory stream need the system header's types first.
#include <gdiplus.h>
#include <shlwapi.h>

#include <cstring>

#include "platform/win32/wide_text.h"

namespace tavimora::win32 {

namespace {

// Returns nullptr when the stream cannot be made, the bitmap fails or has no pixels, or its bits
// cannot be locked in the premultiplied format.
std::unique_ptr<PremultipliedImage> DecodePng(const void* bytes, DWORD size) {
  IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(bytes), size);
  if (stream == nullptr) return nullptr;
  std::unique_ptr<PremultipliedImage> image;
  {
    Gdiplus::Bitmap bitmap(stream);
    const int width = static_cast<int>(bitmap.GetWidth());
    const int height = static_cast<int>(bitmap.GetHeight());
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data{};
    if (bitmap.GetLastStatus() == Gdiplus::Ok && width > 0 && height > 0 &&
        bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) ==
            Gdiplus::Ok) {
      image = std::make_unique<PremultipliedImage>(width, height);
      // Copies row by row, since Stride is the locked buffer's row pitch and need not equal width
      // * 4.
      for (int y = 0; y < height; ++y) {
        std::memcpy(
            &image->pixels[static_cast<std::size_t>(y) * width],
            static_cast<const BYTE*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
            static_cast<std::size_t>(width) * 4);
      }
      bitmap.UnlockBits(&data);
    }
  }
  stream->Release();
  return image;
}

}  // namespace

PictureResources::PictureResources() = default;
PictureResources::~PictureResources() = default;

// For asset "lamp" at 32 x 24 this gives PICTURE_LAMP_32X24; a zero or negative size gives
// PICTURE_LAMP.
std::string PictureResources::ResourceName(const std::string& asset, int width, int height) {
  std::string name = "PICTURE_" + asset;
  if (width > 0 && height > 0) name += "_" + std::to_string(width) + "X" + std::to_string(height);
  // Resource names are kept in capitals by the resource compiler; the lookup ignores case,
  // but the names match exactly this way.
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return name;
}

const PremultipliedImage* PictureResources::Exact(const std::string& asset, int width, int height) {
  return Load(ResourceName(asset, width, height));
}

const PremultipliedImage* PictureResources::Natural(const std::string& asset) {
  return Load(ResourceName(asset));
}

const PremultipliedImage* PictureResources::Load(const std::string& name) {
  auto found = loaded_.find(name);
  // A name already tried returns its cached result, nullptr included, without searching the module
  // again.
  if (found != loaded_.end()) return found->second.get();
  std::unique_ptr<PremultipliedImage> image;
  HMODULE module = GetModuleHandleW(nullptr);
  if (HRSRC resource = FindResourceW(module, Utf8ToWide(name).c_str(), RT_RCDATA)) {
    HGLOBAL handle = LoadResource(module, resource);
    const void* bytes = handle ? LockResource(handle) : nullptr;
    if (bytes != nullptr) image = DecodePng(bytes, SizeofResource(module, resource));
  }
  return loaded_.emplace(name, std::move(image)).first->second.get();
}

}  // namespace tavimora::win32
