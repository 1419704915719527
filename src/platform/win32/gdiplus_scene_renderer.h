#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/win32/picture_resources.h"
#include "platform/win32/premultiplied_image.h"
#include "scene/scene.h"

namespace Gdiplus {
class Graphics;
}

namespace tavimora::win32 {

// Draws a scene with GDI+ into premultiplied pixels, the same looks as the Qt renderer:
// only shown elements, siblings in order, children over their parent. `scale` is device
// pixels per scene pixel (1.5 at 150 %); pictures come from the renditions made for the
// size they are drawn at, so they stay sharp at every scale. GDI+ must be started.
// Where a scene is drawn: width x height premultiplied pixels, rows top-down. The scene's
// point p lands on the device pixel p * scale - origin.
struct PaintTarget {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int origin_x = 0, origin_y = 0;
  // Device pixels to draw again (right and bottom open); the rest is left as it is. An
  // empty one stands for the whole target.
  int clip_left = 0, clip_top = 0, clip_right = 0, clip_bottom = 0;
};

class GdiplusSceneRenderer {
 public:
  // Clears the target's clip and draws the scene there. `highlight_ms` is how long the
  // progress bars' highlight has been sweeping.
  void Paint(const PaintTarget& target, scene::Scene& scene, double scale,
             std::int64_t highlight_ms = 0);

  // The whole scene on a transparent image of its size times `scale`.
  PremultipliedImage Render(scene::Scene& scene, double scale = 1, std::int64_t highlight_ms = 0);

  // Pictures drawn at a size the build made no rendition for, as "asset WxH": drawn from
  // the natural size, scaled down, and softer for it.
  const std::set<std::string>& MissingRenditions() const { return missing_; }

 private:
  void PaintElement(Gdiplus::Graphics& graphics, const scene::Element& element);
  void PaintOwn(Gdiplus::Graphics& graphics, const scene::Image& image);
  void PaintOwn(Gdiplus::Graphics& graphics, const scene::Text& text);
  void PaintOwn(Gdiplus::Graphics& graphics, const scene::TrackBar& bar);
  void PaintOwn(Gdiplus::Graphics& graphics, const scene::ProgressBar& bar);
  void PaintOwn(Gdiplus::Graphics& graphics, const scene::Rectangle& rectangle);
  // The picture at exactly width x height device pixels, or nullptr.
  const PremultipliedImage* Picture(const std::string& asset, int width, int height);

  PictureResources pictures_;
  std::map<std::pair<std::string, std::pair<int, int>>, PremultipliedImage> scaled_;
  std::map<std::pair<int, int>, PremultipliedImage> thumb_glows_;  // by device size
  std::set<std::string> missing_;
  double scale_ = 1;
  std::int64_t highlight_ms_ = 0;
};

// A soft halo in `color` (0xAARRGGBB) around the opaque parts of `source`, `radius` pixels
// larger on each side, with its alpha scaled by `opacity`.
PremultipliedImage MakeGlow(const PremultipliedImage& source, std::uint32_t color, int radius,
                            double opacity);

}  // namespace tavimora::win32
