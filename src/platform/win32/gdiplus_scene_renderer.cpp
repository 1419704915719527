/*
 * Draws a scene with GDI+ straight into 32-bit premultiplied pixels, which are wrapped as GDI+
 * bitmaps in place rather than copied. Paint clears the clipped area and sets up a Graphics whose
 * transform maps scene points to device pixels. PaintElement then walks the element tree depth
 * first, saving and restoring the graphics state around each element and calling the PaintOwn
 * overload for its kind. Paint stores `scale_` and `highlight_ms_` before the walk and the
 * PaintOwn overloads read them, so those overloads only make sense inside a Paint call. Pictures
 * are fetched at their exact device size through Picture, which scales the natural picture once
 * when no rendition exists and keeps the result.
 */
#include "platform/win32/gdiplus_scene_renderer.h"

#include <windows.h>
// The COM types that GDI+ needs, which the lean system header leaves out.
#include <objidl.h>
// GDI+ needs the system header's types first.
#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/win32/font_choice.h"
#include "platform/win32/wide_text.h"
#include "scene/alpha_blur.h"
#include "scene/style_book.h"

namespace tavimora::win32 {

namespace {

using scene::style::RectF;

// The 32-bit value goes to GDI+ unchanged, so its byte layout must already be GDI+'s ARGB, with
// alpha in the top byte.
Gdiplus::Color ColorOf(scene::Argb argb) {
  return Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb));
}

Gdiplus::RectF ToGdiplus(const RectF& r) {
  return Gdiplus::RectF(static_cast<Gdiplus::REAL>(r.x), static_cast<Gdiplus::REAL>(r.y),
                        static_cast<Gdiplus::REAL>(r.width), static_cast<Gdiplus::REAL>(r.height));
}

// Rounds to the nearest whole pixel, halves away from zero: 33 scene pixels at scale 1.5 give
// 49.5, which rounds to 50.
int DevicePixels(double logical, double scale) {
  return static_cast<int>(std::lround(logical * scale));
}

// GDI+ reads and writes the image's own pixels; nothing is copied.
std::unique_ptr<Gdiplus::Bitmap> Wrap(const PremultipliedImage& image) {
  // The stride is width * 4 bytes, one PARGB pixel each. The image must outlive the bitmap, and
  // drawing into the bitmap writes the image's pixels.
  return std::make_unique<Gdiplus::Bitmap>(
      image.width, image.height, image.width * 4, PixelFormat32bppPARGB,
      reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(image.pixels.data())));
}

void DrawPicture(Gdiplus::Graphics& graphics, const PremultipliedImage& picture, const RectF& box) {
  auto bitmap = Wrap(picture);
  // Stretches the whole picture into `box` under the current transform and interpolation mode.
  graphics.DrawImage(bitmap.get(), ToGdiplus(box), 0, 0, static_cast<Gdiplus::REAL>(picture.width),
                     static_cast<Gdiplus::REAL>(picture.height), Gdiplus::UnitPixel);
}

// The picture was made for the box's size in device pixels, rounded: it is drawn pixel for
// pixel, with no resampling to blur it, its corner on the whole device pixel nearest the
// box's, a half pixel up, as the Linux renderer draws it.
void DrawMadeFor(Gdiplus::Graphics& graphics, const PremultipliedImage& picture, const RectF& box) {
  // Reads the current transform only to place the box's corner in device pixels. With scale 1.5
  // and origin 0, x = 10.3 maps to 15.45, and floor(15.45 + 0.5) puts it at device column 15.
  Gdiplus::Matrix to_device;
  graphics.GetTransform(&to_device);
  Gdiplus::PointF corner(static_cast<Gdiplus::REAL>(box.x), static_cast<Gdiplus::REAL>(box.y));
  to_device.TransformPoints(&corner, 1);
  const Gdiplus::GraphicsState state = graphics.Save();
  // With no transform the picture is copied one source pixel to one device pixel.
  graphics.ResetTransform();
  auto bitmap = Wrap(picture);
  graphics.DrawImage(
      bitmap.get(),
      Gdiplus::Rect(static_cast<INT>(std::floor(corner.X + 0.5)),
                    static_cast<INT>(std::floor(corner.Y + 0.5)), picture.width, picture.height),
      0, 0, picture.width, picture.height, Gdiplus::UnitPixel);
  // Brings back the element's transform for the rest of its drawing and for its children.
  graphics.Restore(state);
}

// Corners as quarter ellipses of `radius`, as a rounded rectangle is drawn everywhere else.
void AddRoundedRect(Gdiplus::GraphicsPath& path, const RectF& r, double radius) {
  // `d` is the corner diameter, capped at the rectangle's smaller side so opposite arcs never
  // overlap. A radius of 6 on a box 8 high gives d = 8, which makes the ends fully round.
  const double d = 2 * std::min({radius, r.width / 2, r.height / 2});
  const auto f = [](double v) { return static_cast<Gdiplus::REAL>(v); };
  // Covers a zero or negative radius and an empty rectangle.
  if (d <= 0) {
    path.AddRectangle(ToGdiplus(r));
    return;
  }
  const double right = r.x + r.width - d, bottom = r.y + r.height - d;
  // GDI+ measures angles clockwise from the x axis, so these four arcs run clockwise from the top
  // left. The path joins them with straight edges.
  path.AddArc(f(r.x), f(r.y), f(d), f(d), 180, 90);
  path.AddArc(f(right), f(r.y), f(d), f(d), 270, 90);
  path.AddArc(f(right), f(bottom), f(d), f(d), 0, 90);
  path.AddArc(f(r.x), f(bottom), f(d), f(d), 90, 90);
  path.CloseFigure();
}

}  // namespace

// Copies only the source's alpha into an int plane padded by `radius` on every side, blurs that
// plane, then tints it. An empty source gives an empty glow, which the thumb drawing checks for.
PremultipliedImage MakeGlow(const PremultipliedImage& source, std::uint32_t color, int radius,
                            double opacity) {
  if (source.Empty()) return {};
  radius = std::max(radius, 1);
  const int width = source.width + 2 * radius;
  const int height = source.height + 2 * radius;
  std::vector<int> plane(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) {
      plane[static_cast<std::size_t>(y + radius) * width + x + radius] =
          static_cast<int>(source.At(x, y) >> 24);
    }
  }
  scene::BlurAlpha(plane, width, height, radius);

  PremultipliedImage glow(width, height);
  // Combines the clamped opacity with the color's own alpha. With opacity 0.5 and alpha 0xFF the
  // scale is 0.5, so a blurred alpha of 200 becomes 100 and a red of 255 is stored as 100,
  // premultiplied.
  const double scale = std::clamp(opacity, 0.0, 1.0) * ((color >> 24) / 255.0);
  const std::uint32_t red = (color >> 16) & 0xFF, green = (color >> 8) & 0xFF, blue = color & 0xFF;
  for (std::size_t i = 0; i < plane.size(); ++i) {
    const auto a = static_cast<std::uint32_t>(plane[i] * scale + 0.5);
    glow.pixels[i] = (a << 24) | (red * a / 255 << 16) | (green * a / 255 << 8) | (blue * a / 255);
  }
  return glow;
}

PremultipliedImage GdiplusSceneRenderer::Render(scene::Scene& scene, double scale,
                                                std::int64_t highlight_ms) {
  // A 200 x 40 scene at scale 1.5 gives a 300 x 60 image. Its clip is left empty, so Paint clears
  // and draws all of it.
  PremultipliedImage image(DevicePixels(scene.Width(), scale), DevicePixels(scene.Height(), scale));
  Paint({image.pixels.data(), image.width, image.height}, scene, scale, highlight_ms);
  return image;
}

void GdiplusSceneRenderer::Paint(const PaintTarget& target, scene::Scene& scene, double scale,
                                 std::int64_t highlight_ms) {
  if (target.width <= 0 || target.height <= 0) return;
  // An empty clip stands for the whole target. Otherwise the clip is clamped to the target, and
  // the clamping can leave nothing to draw.
  const bool whole = target.clip_right <= target.clip_left || target.clip_bottom <= target.clip_top;
  const int left = whole ? 0 : std::clamp(target.clip_left, 0, target.width);
  const int top = whole ? 0 : std::clamp(target.clip_top, 0, target.height);
  const int right = whole ? target.width : std::clamp(target.clip_right, 0, target.width);
  const int bottom = whole ? target.height : std::clamp(target.clip_bottom, 0, target.height);
  if (right <= left || bottom <= top) return;
  // Sets the clipped pixels to transparent so source-over drawing starts from nothing there.
  // Pixels outside the clip keep their old values.
  for (int y = top; y < bottom; ++y) {
    std::fill_n(target.pixels + static_cast<std::size_t>(y) * target.width + left, right - left,
                0u);
  }
  // Read by the PaintOwn overloads during this walk.
  scale_ = scale;
  highlight_ms_ = highlight_ms;
  Gdiplus::Bitmap bitmap(target.width, target.height, target.width * 4, PixelFormat32bppPARGB,
                         reinterpret_cast<BYTE*>(target.pixels));
  Gdiplus::Graphics graphics(&bitmap);
  // Keeps every drawing inside the area that was just cleared.
  if (!whole) graphics.SetClip(Gdiplus::Rect(left, top, right - left, bottom - top));
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  // Pixel (0, 0) covers the square from (0, 0) to (1, 1), as in the other renderers; GDI+
  // would otherwise centre it on (0, 0) and draw everything half a pixel up and left.
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
  // GDI+ prepends each new transform, so the scale below acts on points first. A scene x of 10 at
  // scale 1.5 with origin_x 5 lands on device x 10.
  graphics.TranslateTransform(static_cast<Gdiplus::REAL>(-target.origin_x),
                              static_cast<Gdiplus::REAL>(-target.origin_y));
  graphics.ScaleTransform(static_cast<Gdiplus::REAL>(scale), static_cast<Gdiplus::REAL>(scale));
  PaintElement(graphics, scene.Root());
}

void GdiplusSceneRenderer::PaintElement(Gdiplus::Graphics& graphics,
                                        const scene::Element& element) {
  // A hidden element hides its whole subtree.
  if (!element.Visible()) return;
  const Gdiplus::GraphicsState state = graphics.Save();
  // Positions are relative to the parent, and children inherit the translation.
  graphics.TranslateTransform(element.X(), element.Y());
  // The overload is chosen by the type that VisitAsOwnKind passes as `own`.
  scene::VisitAsOwnKind(element, [&](const auto& own) { PaintOwn(graphics, own); });
  // Children are drawn after the parent's own drawing, so they lie over it.
  for (const auto& child : element.Children()) PaintElement(graphics, *child);
  // Also undoes any transform a PaintOwn left behind, such as the rectangle's vertical scale.
  graphics.Restore(state);
}

// Looks first for a rendition made at exactly this size, then for a picture already scaled here.
// Only when both are missing does it scale the natural picture. The returned pointer stays valid
// because map nodes do not move and nothing shown erases them.
const PremultipliedImage* GdiplusSceneRenderer::Picture(const std::string& asset, int width,
                                                        int height) {
  if (width <= 0 || height <= 0) return nullptr;
  if (const PremultipliedImage* exact = pictures_.Exact(asset, width, height)) return exact;
  const auto key = std::make_pair(asset, std::make_pair(width, height));
  auto found = scaled_.find(key);
  if (found != scaled_.end()) return &found->second;
  // A size the build did not foresee: the natural picture scaled down, kept for next time.
  const PremultipliedImage* natural = pictures_.Natural(asset);
  if (natural == nullptr) return nullptr;
  // The set keeps each asset and size once, however often it is drawn.
  missing_.insert(asset + " " + std::to_string(width) + "x" + std::to_string(height));
  PremultipliedImage scaled(width, height);
  {
    auto bitmap = Wrap(scaled);
    Gdiplus::Graphics graphics(bitmap.get());
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    // Half-pixel offset so the scaled picture fills the target edge to edge.
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    DrawPicture(graphics, *natural, {0, 0, double(width), double(height)});
  }
  return &scaled_.emplace(key, std::move(scaled)).first->second;
}

void GdiplusSceneRenderer::PaintOwn(Gdiplus::Graphics& graphics, const scene::Image& image) {
  const scene::Picture& picture = image.GetPicture();
  // An image with no asset draws nothing.
  if (picture.asset.empty()) return;
  double width = picture.width, height = picture.height;
  // With no size given, the natural picture supplies the proportions that FitPicture uses.
  if (width <= 0 || height <= 0) {
    const PremultipliedImage* natural = pictures_.Natural(picture.asset);
    if (natural == nullptr) return;
    width = natural->width;
    height = natural->height;
  }
  const RectF box = scene::style::FitPicture(width, height, {0, 0, image.Width(), image.Height()});
  // Asks for a picture at the fitted box's device size, so DrawMadeFor can draw it without
  // resampling.
  if (const PremultipliedImage* shown = Picture(picture.asset, DevicePixels(box.width, scale_),
                                                DevicePixels(box.height, scale_))) {
    DrawMadeFor(graphics, *shown, box);
  }
}

void GdiplusSceneRenderer::PaintOwn(Gdiplus::Graphics& graphics, const scene::Text& text) {
  const std::wstring family_name = ResolveFontFamily(text.font_family);
  const Gdiplus::FontFamily family(family_name.c_str());
  const auto pixel_size = static_cast<Gdiplus::REAL>(
      std::max(1L, std::lround(text.font_size * scene::style::kPixelsPerFontSize)));
  const Gdiplus::Font font(&family, pixel_size, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
  const Gdiplus::SolidBrush brush(ColorOf(text.color));
  // Typographic: no padding around the text, so that it sits where the other renderer puts
  // it. Several boxes are lower than their font: the text is centred on the box and
  // overflows, never cut off or left out.
  Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
  format.SetFormatFlags(Gdiplus::StringFormatFlagsNoClip);
  format.SetTrimming(Gdiplus::StringTrimmingNone);
  // Every alignment except Left is drawn centred.
  format.SetAlignment(text.align == scene::TextAlign::Left ? Gdiplus::StringAlignmentNear
                                                           : Gdiplus::StringAlignmentCenter);
  format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
  const std::wstring wide = Utf8ToWide(text.GetText());
  // The box is in element coordinates, so the element's translation places it.
  const Gdiplus::RectF box(0, 0, text.Width(), text.Height());
  graphics.DrawString(wide.c_str(), static_cast<INT>(wide.size()), &font, box, &format, &brush);
}

void GdiplusSceneRenderer::PaintOwn(Gdiplus::Graphics& graphics, const scene::TrackBar& bar) {
  // The track itself is invisible: the progress bar under the dial shows it.
  const std::string asset = scene::style::kThumbAsset;
  const PremultipliedImage* natural = pictures_.Natural(asset);
  if (natural == nullptr) return;
  // The thumb's box is derived from the natural picture's size.
  const RectF box = scene::style::ThumbPictureBox(bar, natural->width, natural->height);
  const int width = DevicePixels(box.width, scale_), height = DevicePixels(box.height, scale_);
  const PremultipliedImage* picture = Picture(asset, width, height);
  if (picture == nullptr) return;
  if (bar.ThumbHovered()) {
    // Glows are kept by device size alone, so there is one per thumb size.
    auto glow = thumb_glows_.find({width, height});
    if (glow == thumb_glows_.end()) {
      const int radius = static_cast<int>(std::lround(
          scene::style::kThumbGlowSoftness * scene::style::kGlowRadiusPerSoftness * scale_));
      glow = thumb_glows_
                 .emplace(std::make_pair(width, height),
                          MakeGlow(*picture, scene::style::kThumbGlowColor, radius,
                                   scene::style::kThumbGlowOpacity))
                 .first;
    }
    if (!glow->second.Empty()) {
      // The glow is `radius` device pixels larger on each side, and the margin converts that back
      // to scene units. A width of 30 with a glow 42 wide gives 6 device pixels, which at scale
      // 1.5 is a margin of 4.
      const double margin = (glow->second.width - width) / 2.0 / scale_;
      DrawMadeFor(
          graphics, glow->second,
          {box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin});
    }
  }
  // Drawn after the glow so the thumb sits on top of it.
  DrawMadeFor(graphics, *picture, box);
}

void GdiplusSceneRenderer::PaintOwn(Gdiplus::Graphics& graphics, const scene::ProgressBar& bar) {
  namespace style = scene::style;
  const RectF track{0, 0, bar.Width(), bar.Height()};
  {
    // Inset by half a pixel so the 1-pixel pen's line covers whole pixels at scale 1.
    const RectF outline{0.5, 0.5, track.width - 1, track.height - 1};
    Gdiplus::GraphicsPath path;
    AddRoundedRect(path, outline, style::kTrackRadius);
    // The gradient runs over the whole track, top to bottom; its ends lie a hair outside
    // the track, since GDI+ tiles a gradient brush and would start it over at the last row.
    Gdiplus::LinearGradientBrush gradient(
        Gdiplus::PointF(0, static_cast<Gdiplus::REAL>(track.y - 0.01)),
        Gdiplus::PointF(0, static_cast<Gdiplus::REAL>(track.y + track.height + 0.01)),
        ColorOf(style::kTrackGradient[0].color), ColorOf(style::kTrackGradient[3].color));
    // The arrays take their size from kTrackGradient. SetInterpolationColors replaces the two end
    // colors given to the constructor.
    Gdiplus::Color colors[std::size(style::kTrackGradient)];
    Gdiplus::REAL positions[std::size(style::kTrackGradient)];
    for (std::size_t i = 0; i < std::size(style::kTrackGradient); ++i) {
      colors[i] = ColorOf(style::kTrackGradient[i].color);
      positions[i] = static_cast<Gdiplus::REAL>(style::kTrackGradient[i].at);
    }
    gradient.SetInterpolationColors(colors, positions, static_cast<INT>(std::size(colors)));
    graphics.FillPath(&gradient, &path);
    const Gdiplus::Pen pen(ColorOf(style::kTrackOutline), 1);
    graphics.DrawPath(&pen, &path);
  }

  // One pixel inside the track on every side, within the outline.
  const RectF inner{1, 1, track.width - 2, track.height - 2};
  const RectF indicator{inner.x, inner.y, inner.width * style::BarFraction(bar), inner.height};
  // A fraction of zero or less leaves no indicator and no highlight to draw.
  if (indicator.width <= 0 || indicator.height <= 0) return;
  const Gdiplus::SolidBrush fill(ColorOf(style::kIndicatorFill));
  graphics.FillRectangle(&fill, ToGdiplus(indicator));

  // The highlight is skipped when it lies wholly outside the indicator.
  const RectF highlight{indicator.x + style::HighlightOffset(highlight_ms_), indicator.y,
                        style::kHighlightWidth, indicator.height};
  if (highlight.x >= indicator.x + indicator.width || highlight.x + highlight.width <= indicator.x)
    return;
  const Gdiplus::GraphicsState state = graphics.Save();
  // Intersecting the clip cuts the rounded highlight off at the indicator's edges. Restore drops
  // that clip again.
  graphics.SetClip(ToGdiplus(indicator), Gdiplus::CombineModeIntersect);
  Gdiplus::GraphicsPath path;
  AddRoundedRect(path, highlight, style::kHighlightRadius);
  const Gdiplus::SolidBrush highlight_fill(ColorOf(style::kHighlightFill));
  graphics.FillPath(&highlight_fill, &path);
  graphics.Restore(state);
}

void GdiplusSceneRenderer::PaintOwn(Gdiplus::Graphics& graphics,
                                    const scene::Rectangle& rectangle) {
  // The vertical scale applies to both the fill and the outline. It also stays in force for the
  // rectangle's children until PaintElement restores the state.
  graphics.ScaleTransform(1, rectangle.scale_y);
  const Gdiplus::SolidBrush fill(ColorOf(rectangle.fill));
  graphics.FillRectangle(&fill, Gdiplus::RectF(0, 0, rectangle.Width(), rectangle.Height()));
  const Gdiplus::Pen pen(ColorOf(rectangle.stroke), 1);
  // Inset by half a pixel so the 1-pixel outline lies inside the filled area.
  graphics.DrawRectangle(&pen,
                         Gdiplus::RectF(0.5f, 0.5f, rectangle.Width() - 1, rectangle.Height() - 1));
}

}  // namespace tavimora::win32
