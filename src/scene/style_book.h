#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "scene/element.h"

// How the windows' controls look, as their style book draws them: the values every
// renderer shares, so that each platform draws the same dial, bar and texts.
namespace tavimora::scene::style {

struct RectF {
  double x = 0, y = 0, width = 0, height = 0;
};

// Text sizes are the em height in the scene's pixels. Read as points, the boxes that were
// laid out around them could not hold them: "白天" at 19 in its 50-pixel box and the notice
// at 11 in its 207-pixel box would each break onto a second line.
inline constexpr double kPixelsPerFontSize = 1.0;

// "thumbbarstyle": the disc picture in a 44 x 31 box centred on the thumb.
inline constexpr char kThumbAsset[] = "thumb";
inline constexpr double kThumbBoxWidth = 44;
inline constexpr double kThumbBoxHeight = 31;
inline constexpr RectF kThumbPicture{0, -4, 43, 40};  // in the thumb box
inline constexpr Argb kThumbGlowColor = 0xFF0093BC;
inline constexpr double kThumbGlowSoftness = 0.9;
inline constexpr double kThumbGlowOpacity = 0.9;
inline constexpr double kGlowRadiusPerSoftness = 14;  // pixels of blur at softness 1

// "ProgressBar1Style1": a rounded track with a vertical gradient, the filled part, and a
// highlight that sweeps across the filled part once per period.
inline constexpr double kTrackRadius = 2;
inline constexpr Argb kTrackOutline = 0xFFC7C7C7;
struct GradientStop {
  double at;
  Argb color;
};
inline constexpr GradientStop kTrackGradient[] = {
    {0, 0xFFC1C1C1}, {0.248, 0xFFDEDEDE}, {0.836, 0xFFBEB7B7}, {1, 0xFFDADADA}};
inline constexpr Argb kIndicatorFill = 0xFF75B1E5;
inline constexpr Argb kHighlightFill = 0xFF7AAAFB;
inline constexpr double kHighlightRadius = 9;
inline constexpr double kHighlightWidth = 50;
inline constexpr double kHighlightFrom = -50;
inline constexpr double kHighlightTo = 800;
inline constexpr int kHighlightPeriodMs = 4000;

// Where a picture of the given size goes in `box`: scaled down to fit with its proportions
// kept, never enlarged, centred.
inline RectF FitPicture(double picture_width, double picture_height, const RectF& box) {
  if (picture_width <= 0 || picture_height <= 0) return box;
  const double scale = std::min({1.0, box.width / picture_width, box.height / picture_height});
  const double width = picture_width * scale, height = picture_height * scale;
  return {box.x + (box.width - width) / 2, box.y + (box.height - height) / 2, width, height};
}

// The thumb's picture box in the dial's own coordinates.
inline RectF ThumbPictureBox(const TrackBar& bar, double picture_width, double picture_height) {
  const double left = bar.ThumbOffset() + bar.ThumbWidth() / 2.0 - kThumbBoxWidth / 2;
  const double top = bar.Height() / 2.0 - kThumbBoxHeight / 2;
  return FitPicture(
      picture_width, picture_height,
      {kThumbPicture.x + left, kThumbPicture.y + top, kThumbPicture.width, kThumbPicture.height});
}

// How far the bar is filled, from 0 to 1.
inline double BarFraction(const ProgressBar& bar) {
  const double range = double(bar.Maximum()) - bar.Minimum();
  if (range <= 0) return 0;
  return std::clamp((double(bar.Value()) - bar.Minimum()) / range, 0.0, 1.0);
}

// The highlight's left edge, relative to the filled part's, `elapsed_ms` into the sweep.
inline double HighlightOffset(std::int64_t elapsed_ms) {
  const double phase = double(elapsed_ms % kHighlightPeriodMs) / kHighlightPeriodMs;
  return kHighlightFrom + (kHighlightTo - kHighlightFrom) * phase;
}

// The highlight moves in frames this far apart while it crosses a bar: about 7 pixels a
// frame, smooth, yet few wake-ups.
inline constexpr int kHighlightFrameMs = 33;

// The shown progress bars from `element` down, in scene coordinates: the only parts of a
// scene that move without a change of it.
inline void CollectShownBars(const Element& element, std::vector<RectF>& boxes) {
  if (!element.Visible()) return;
  VisitAsOwnKind(element, [&](const auto& own) {
    if constexpr (std::is_same_v<std::decay_t<decltype(own)>, ProgressBar>) {
      boxes.push_back({own.SceneX(), own.SceneY(), own.Width(), own.Height()});
    }
  });
  for (const auto& child : element.Children()) CollectShownBars(*child, boxes);
}

// How long after `elapsed_ms` into the sweep the next frame that shows something comes, for
// bars `widest` pixels wide at most: the highlight crosses them in about a quarter of its
// period; for the rest it is out of sight, and the next frame is the start of the next sweep.
inline int MsToNextHighlightFrame(std::int64_t elapsed_ms, double widest) {
  if (HighlightOffset(elapsed_ms) < widest) return kHighlightFrameMs;
  return kHighlightPeriodMs - static_cast<int>(elapsed_ms % kHighlightPeriodMs);
}

}  // namespace tavimora::scene::style
