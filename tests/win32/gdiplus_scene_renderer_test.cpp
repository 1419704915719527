// The Win32 renderer draws every window state as the Linux renderer does: the same layout to
// the pixel, with room only for the way two rasterisers smooth edges and text.
#include "platform/win32/gdiplus_scene_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/gdiplus_session.h"
#include "png_files.h"
#include "preview_states.h"
#include "test_environment.h"

namespace tavimora::win32 {
namespace {

// How two renders may differ. Channels are compared premultiplied, 0..255.
// - Outside the text, both draw the same pictures (the same PNGs, each pixel for pixel) and
//   the same shapes: a pixel may differ by a little anywhere, by more only at a smoothed
//   edge of a shape, and edges are a small part of any window.
// - Text is laid out by each system's own font engine: inside the text boxes glyphs may
//   differ freely, as long as the text stays in its box.
// Measured under Wine 8: the pictures differ by at most 3; at most 0.07 % of the pixels
// outside the text differ by more than the slight difference (the track's rounded outline),
// by at most 55.
constexpr int kSlightDifference = 8;       // a smoothing difference, not a change of look
constexpr double kEdgePixelShare = 0.001;  // of the pixels outside the text may exceed it

struct Difference {
  long long outside_text = 0;  // pixels outside the text
  long long outside_text_differing = 0;
  int worst_outside_text = 0;
};

struct Box {
  int left, top, right, bottom;
};

void CollectTextBoxes(const scene::Element& element, double scale, std::vector<Box>& boxes) {
  if (!element.Visible()) return;
  if (auto* text = dynamic_cast<const scene::Text*>(&element)) {
    // Text is centred on its box and may overflow it: by a line above and below, and by a
    // glyph at the sides.
    const double x = element.SceneX(), y = element.SceneY();
    const double w = element.Width(), h = element.Height(), em = text->font_size;
    const double half = std::max(h, 2 * em) / 2, middle = y + h / 2;
    boxes.push_back({int(std::floor((x - em) * scale)), int(std::floor((middle - half) * scale)),
                     int(std::ceil((x + w + em) * scale)),
                     int(std::ceil((middle + half) * scale))});
  }
  for (const auto& child : element.Children()) CollectTextBoxes(*child, scale, boxes);
}

int ChannelDifference(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  }
  return worst;
}

Difference Compare(const PremultipliedImage& drawn, const PremultipliedImage& reference,
                   const std::vector<Box>& text_boxes) {
  Difference difference;
  for (int y = 0; y < drawn.height; ++y) {
    for (int x = 0; x < drawn.width; ++x) {
      const bool in_text = std::any_of(text_boxes.begin(), text_boxes.end(), [&](const Box& b) {
        return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
      });
      if (in_text) continue;
      const int d = ChannelDifference(drawn.At(x, y), reference.At(x, y));
      ++difference.outside_text;
      if (d > kSlightDifference) ++difference.outside_text_differing;
      difference.worst_outside_text = std::max(difference.worst_outside_text, d);
    }
  }
  return difference;
}

// The renders in docs/renders lie over a grey checkerboard of 8-pixel cells, which shows what
// is translucent; ours is laid over the same board before it is compared with them.
PremultipliedImage OverCheckerboard(const PremultipliedImage& image) {
  PremultipliedImage board = image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t grey = ((x / 8 + y / 8) % 2) ? 150 : 190;
      const std::uint32_t pixel = image.At(x, y);
      const std::uint32_t uncovered = 255 - (pixel >> 24);
      std::uint32_t out = 0xFF000000;
      for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t channel = ((pixel >> shift) & 0xFF) + (grey * uncovered + 127) / 255;
        out |= std::min<std::uint32_t>(channel, 255) << shift;
      }
      board.pixels[static_cast<std::size_t>(y) * image.width + x] = out;
    }
  }
  return board;
}

std::string ReferenceFolder(int percent) {
  if (percent == 100) return TAVIMORA_SOURCE_DIR "/docs/renders";
  const char* references = std::getenv("TAVIMORA_RENDER_REFERENCES");
  if (references == nullptr || *references == '\0') return {};
  return std::string(references) + "/" + std::to_string(percent);
}

// The renders of this run, kept in the build folder to look at and to show.
void Keep(const PremultipliedImage& image, int percent, const std::string& state) {
  const std::string folder = std::string(TAVIMORA_BINARY_DIR "/renders/") + std::to_string(percent);
  CreateDirectoryW(HostPath(TAVIMORA_BINARY_DIR "/renders").c_str(), nullptr);
  CreateDirectoryW(HostPath(folder).c_str(), nullptr);
  EXPECT_TRUE(SavePng(image, HostPath(folder + "/" + state + ".png"))) << folder;
}

class GdiplusSceneRendererStates : public testing::TestWithParam<int> {
 protected:
  GdiplusSession gdiplus_;
};

TEST_P(GdiplusSceneRendererStates, EveryStateLooksAsOnLinux) {
  ASSERT_TRUE(gdiplus_.Started());
  const int percent = GetParam();
  const double scale = percent / 100.0;
  const std::string references = ReferenceFolder(percent);
  if (references.empty()) {
    TAVIMORA_MISSING_ENVIRONMENT(
        "no Linux renders at " << percent
                               << " %: set TAVIMORA_RENDER_REFERENCES (scripts/test-windows does)");
  }
  GdiplusSceneRenderer renderer;
  for (const std::string& state : preview::StateNames()) {
    SCOPED_TRACE(state + " at " + std::to_string(percent) + " %");
    preview::Program program;
    scene::Scene* scene = program.Apply(state);
    ASSERT_NE(scene, nullptr);
    const PremultipliedImage drawn = renderer.Render(*scene, scale);
    Keep(drawn, percent, state);
    const PremultipliedImage reference = LoadPng(HostPath(references + "/" + state + ".png"));
    ASSERT_FALSE(reference.Empty()) << "no reference render " << references << "/" << state;
    ASSERT_EQ(drawn.width, reference.width);
    ASSERT_EQ(drawn.height, reference.height);
    std::vector<Box> text_boxes;
    CollectTextBoxes(scene->Root(), scale, text_boxes);
    const Difference difference =
        Compare(percent == 100 ? OverCheckerboard(drawn) : drawn, reference, text_boxes);
    EXPECT_LE(difference.outside_text_differing, kEdgePixelShare * difference.outside_text)
        << "worst channel difference " << difference.worst_outside_text;
  }
  // Every picture came from a rendition made for its size: none was scaled down.
  for (const std::string& missing : renderer.MissingRenditions()) {
    ADD_FAILURE() << "no rendition for \"" << missing << "\": add it to assets/picture_sizes.txt";
  }
}

// The comparison above leaves the text out: here each text must show, centred on its box
// (or starting at its left edge), found as the pixels that change when it is hidden.
TEST_P(GdiplusSceneRendererStates, EveryTextIsDrawnInItsPlace) {
  const double scale = GetParam() / 100.0;
  GdiplusSceneRenderer renderer;
  int texts_seen = 0;
  for (const std::string& state : preview::StateNames()) {
    preview::Program program;
    scene::Scene* scene = program.Apply(state);
    std::vector<scene::Text*> texts;
    const std::function<void(scene::Element&)> collect = [&](scene::Element& element) {
      if (auto* text = dynamic_cast<scene::Text*>(&element);
          text && text->IsShown() && !text->GetText().empty())
        texts.push_back(text);
      for (const auto& child : element.Children()) collect(*child);
    };
    collect(scene->Root());
    const PremultipliedImage with_texts = renderer.Render(*scene, scale);
    for (scene::Text* text : texts) {
      SCOPED_TRACE(state + ": " + text->Name() + " at " + std::to_string(GetParam()) + " %");
      text->Hide();
      const PremultipliedImage without = renderer.Render(*scene, scale);
      text->Show();
      int left = with_texts.width, right = -1, top = with_texts.height, bottom = -1;
      for (int y = 0; y < with_texts.height; ++y) {
        for (int x = 0; x < with_texts.width; ++x) {
          if (ChannelDifference(with_texts.At(x, y), without.At(x, y)) <= kSlightDifference)
            continue;
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
      }
      ASSERT_GE(right, left) << "the text left no mark";
      ++texts_seen;
      const double em = text->font_size * scale;
      const double box_left = text->SceneX() * scale, box_width = text->Width() * scale;
      const double box_middle = (text->SceneY() + text->Height() / 2.0) * scale;
      EXPECT_NEAR((top + bottom + 1) / 2.0, box_middle, 0.25 * em);
      if (text->align == scene::TextAlign::Left) {
        EXPECT_NEAR(left, box_left, 0.25 * em);
      } else {
        EXPECT_NEAR((left + right + 1) / 2.0, box_left + box_width / 2, 0.25 * em);
      }
    }
  }
  EXPECT_GT(texts_seen, 5);
}

// A change drawn again in its own rectangle leaves every other pixel as it was, and inside
// the rectangle gives what drawing the whole scene gives.
TEST(GdiplusSceneRenderer, DrawingAgainInsideARectangleTouchesNothingElse) {
  GdiplusSession gdiplus;
  GdiplusSceneRenderer renderer;
  preview::Program program;
  scene::Scene& scene = *program.Apply("full");
  const PremultipliedImage whole = renderer.Render(scene, 1.5);
  constexpr std::uint32_t kUntouched = 0x12345678;
  PremultipliedImage target(whole.width, whole.height);
  std::fill(target.pixels.begin(), target.pixels.end(), kUntouched);
  PaintTarget clipped{target.pixels.data(), target.width, target.height};
  clipped.clip_left = 100, clipped.clip_top = 120, clipped.clip_right = 400,
  clipped.clip_bottom = 260;
  renderer.Paint(clipped, scene, 1.5);
  for (int y = 0; y < target.height; ++y) {
    for (int x = 0; x < target.width; ++x) {
      const bool inside = x >= 100 && x < 400 && y >= 120 && y < 260;
      ASSERT_EQ(target.At(x, y), inside ? whole.At(x, y) : kUntouched) << x << ", " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, GdiplusSceneRendererStates, testing::Values(100, 150, 200));

}  // namespace
}  // namespace tavimora::win32
