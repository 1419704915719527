#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/win32/premultiplied_image.h"

namespace tavimora::win32 {

// The artwork as the program carries it: each picture rendered from its SVG at build time,
// at its own size and at every size the windows draw it at each display scale, stored as
// PNG resources (see src/windows/pictures.cmake). Decoded on first use and kept.
// GDI+ must be started (GdiplusSession) while pictures are loaded.
class PictureResources {
 public:
  PictureResources();
  ~PictureResources();
  PictureResources(const PictureResources&) = delete;
  PictureResources& operator=(const PictureResources&) = delete;

  // The rendition made for exactly width x height pixels, or nullptr when the build made
  // none for that size.
  const PremultipliedImage* Exact(const std::string& asset, int width, int height);
  // The picture at the artwork's own size, or nullptr when the program lacks the picture.
  const PremultipliedImage* Natural(const std::string& asset);

  // The name of the resource that holds a rendition; without a size, the natural one.
  static std::string ResourceName(const std::string& asset, int width = 0, int height = 0);

 private:
  const PremultipliedImage* Load(const std::string& name);

  std::map<std::string, std::unique_ptr<PremultipliedImage>> loaded_;  // null: not there
};

}  // namespace tavimora::win32
