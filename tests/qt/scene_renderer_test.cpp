// The renderer on small scenes of one element each: fit, text overflow, the dial's thumb
// and glow, the bar's indicator and highlight, the divider, and hidden elements.

#include "platform/qt/scene_renderer.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "gui_test_app.h"
#include "scene/compose.h"
#include "scene/style_book.h"

namespace tavimora::qt {
namespace {

using qt_testing::AlphaAt;

class SceneRendererTest : public ::testing::Test {
 protected:
  void SetUp() override { qt_testing::EnsureGuiApp(); }

  // The alpha-weighted centre of everything drawn, or -1 when nothing is.
  static double DrawnCentreX(const QImage& image) {
    double sum = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const int a = qAlpha(image.pixel(x, y));
        sum += double(a) * x;
        weight += a;
      }
    }
    return weight > 0 ? sum / weight / image.devicePixelRatio() : -1;
  }

  static int DrawnPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0;
    }
    return count;
  }

  SceneRenderer renderer_;
};

TEST_F(SceneRendererTest, ImageDrawsOnlyInsideItsFittedBox) {
  scene::Scene scene(100, 60);
  scene::AddImage(scene.Root(), "ball", {0, 0, 100, 60}, {"ball", 155, 156});
  const QImage image = renderer_.Render(scene);
  EXPECT_EQ(AlphaAt(image, 50, 30), 255);
  EXPECT_EQ(AlphaAt(image, 5, 30), 0);  // left of the 60 x 60 square the ball fits in
  EXPECT_EQ(AlphaAt(image, 95, 30), 0);
}

// The picture made for a box's size in device pixels is drawn as it is, not resampled into
// the box's fractions of a pixel (which would blur it), on a whole pixel next to the box.
TEST_F(SceneRendererTest, APictureIsDrawnPixelForPixelNextToItsBox) {
  for (double ratio : {1.0, 1.5}) {
    SCOPED_TRACE(ratio);
    scene::Scene scene(90, 90);
    scene::AddImage(scene.Root(), "ball", {10.3f, 10.6f, 60, 60}, {"ball", 155, 156});
    const QImage drawn = renderer_.Render(scene, ratio);
    PictureCache pictures;
    const scene::style::RectF fit = scene::style::FitPicture(155, 156, {0, 0, 60, 60});
    const QSizeF box(fit.width, fit.height);
    const QImage& ball = pictures.Get("ball", (box * ratio).toSize());
    ASSERT_FALSE(ball.isNull());
    bool found = false;
    for (int y = int(10.6 * ratio) - 1; y <= int(10.6 * ratio) + 1 && !found; ++y) {
      for (int x = int(10.3 * ratio) - 1; x <= int(10.3 * ratio) + 1 && !found; ++x) {
        QImage part = drawn.copy(x, y, ball.width(), ball.height());
        part.setDevicePixelRatio(1);
        found = part == ball;
      }
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(SceneRendererTest, HiddenElementsAndTheirChildrenLeaveNoPixels) {
  scene::Scene scene(100, 100);
  auto* layout = scene::AddElement<scene::Layout>(scene.Root(), "layout", {0, 0, 100, 100});
  scene::AddImage(*layout, "ball", {0, 0, 100, 100}, {"ball", 155, 156});
  EXPECT_GT(DrawnPixels(renderer_.Render(scene)), 0);
  layout->Hide();
  EXPECT_EQ(DrawnPixels(renderer_.Render(scene)), 0);
}

TEST_F(SceneRendererTest, TextOverflowsALowBoxInsteadOfBeingCut) {
  scene::Scene scene(100, 60);
  scene::AddText(scene.Root(), "text", {10, 25, 80, 10}, "过滤  开启",
                 {"微软雅黑", 16, 0xFF575757});
  const QImage image = renderer_.Render(scene);
  int above = 0, below = 0;
  for (int x = 0; x < 100; ++x) {
    for (int y = 0; y < 25; ++y) above += AlphaAt(image, x, y) > 0;
    for (int y = 35; y < 60; ++y) below += AlphaAt(image, x, y) > 0;
  }
  EXPECT_GT(above, 0);
  EXPECT_GT(below, 0);
}

TEST_F(SceneRendererTest, LeftAlignedTextStartsAtTheBoxEdge) {
  scene::Scene centred(200, 30), left(200, 30);
  scene::AddText(centred.Root(), "t", {0, 0, 200, 30}, "完全退出", {"微软雅黑", 13, 0xFF575757});
  scene::AddText(left.Root(), "t", {0, 0, 200, 30}, "完全退出",
                 {"微软雅黑", 13, 0xFF575757, scene::TextAlign::Left});
  EXPECT_NEAR(DrawnCentreX(renderer_.Render(centred)), 100, 3);
  EXPECT_LT(DrawnCentreX(renderer_.Render(left)), 40);
}

// The dial: its track is invisible, its thumb follows the value, and it glows under the mouse.
class DialTest : public SceneRendererTest {
 protected:
  DialTest() : scene_(240, 60) {
    dial_ = scene::AddElement<scene::TrackBar>(scene_.Root(), "dial", {30, 15, 162.99998f, 29});
    dial_->SetRange(-135, 135);
  }
  double ThumbCentre() const { return dial_->SceneX() + dial_->ThumbOffset() + 7.5; }

  scene::Scene scene_;
  scene::TrackBar* dial_;
};

TEST_F(DialTest, ThumbIsDrawnWhereTheValuePutsIt) {
  for (float value : {-135.0f, -40.0f, 0.0f, 135.0f}) {
    dial_->SetValue(value);
    EXPECT_NEAR(DrawnCentreX(renderer_.Render(scene_)), ThumbCentre(), 2) << value;
  }
}

TEST_F(DialTest, OnlyTheThumbIsDrawn) {
  dial_->SetValue(-135);
  const QImage image = renderer_.Render(scene_);
  EXPECT_EQ(AlphaAt(image, ThumbCentre(), 29), 255);
  EXPECT_EQ(AlphaAt(image, ThumbCentre() + 60, 29), 0);  // the track beyond the thumb
}

TEST_F(DialTest, ThumbGlowsOnlyWhileHovered) {
  dial_->SetValue(0);
  const double beside = ThumbCentre() + 21;  // just right of the disc and its shadow
  EXPECT_EQ(AlphaAt(renderer_.Render(scene_), beside, 29), 0);
  dial_->SetThumbHovered(true);
  const QImage glowing = renderer_.Render(scene_);
  EXPECT_GT(AlphaAt(glowing, beside, 29), 0);
  const QColor halo = glowing.pixelColor(int(beside), 29);
  EXPECT_GT(halo.blue(), halo.red())
      << halo.name(QColor::HexArgb).toStdString();  // the blue-green glow
}

// The filled track: the indicator follows the value, clamped, with the highlight over it.
class BarTest : public SceneRendererTest {
 protected:
  BarTest() : scene_(151, 12) {
    bar_ = scene::AddElement<scene::ProgressBar>(scene_.Root(), "bar", {0, 0, 151, 12});
    bar_->SetRange(-135, 135);
  }
  // Columns of the middle row in the indicator's colour.
  int IndicatorWidth(qint64 highlight_ms = 0) {
    const QImage image = renderer_.Render(scene_, 1, highlight_ms);
    int width = 0;
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, 6);
      width += c.blue() > c.red() + 40;
    }
    return width;
  }

  scene::Scene scene_;
  scene::ProgressBar* bar_;
};

TEST_F(BarTest, IndicatorWidthFollowsTheValueAndStaysInTheTrack) {
  struct Case {
    float value;
    int width;
  };
  const Case cases[] = {{-135, 0}, {-500, 0}, {0, 75}, {67.5f, 112}, {135, 149}, {400, 149}};
  for (const Case& c : cases) {
    bar_->SetValue(c.value);
    EXPECT_NEAR(IndicatorWidth(), c.width, 1) << c.value;
  }
}

TEST_F(BarTest, TrackIsOpaqueGradientWithItsOutline) {
  bar_->SetValue(-135);
  const QImage image = renderer_.Render(scene_);
  EXPECT_EQ(image.pixelColor(75, 0).alpha(), 255);
  EXPECT_EQ(AlphaAt(image, 75, 6), 255);
  EXPECT_NE(image.pixelColor(75, 3), image.pixelColor(75, 10));  // a vertical gradient
}

TEST_F(BarTest, HighlightSweepsTheIndicatorAndRepeats) {
  bar_->SetValue(135);
  const QImage before = renderer_.Render(scene_, 1, 0);          // still left of the bar
  const QImage crossing = renderer_.Render(scene_, 1, 500);      // x = 56: over the bar
  const QImage next_period = renderer_.Render(scene_, 1, 4500);  // the same place again
  EXPECT_NE(before, crossing);
  EXPECT_EQ(crossing, next_period);
  // Clipped to the indicator: the track around it stays as it was.
  EXPECT_EQ(before.pixelColor(75, 0), crossing.pixelColor(75, 0));
}

TEST_F(SceneRendererTest, DividerIsAOnePixelLineMirroredAboveItsTop) {
  scene::Scene scene(200, 20);
  auto* divider = scene::AddElement<scene::Rectangle>(scene.Root(), "line", {5, 10, 190, 1});
  divider->fill = divider->stroke = 0xFFE0DDDD;
  divider->scale_y = -1;
  const QImage image = renderer_.Render(scene);
  EXPECT_EQ(image.pixelColor(100, 9), QColor(0xE0, 0xDD, 0xDD));
  EXPECT_EQ(AlphaAt(image, 100, 10), 0);
  EXPECT_EQ(AlphaAt(image, 100, 8), 0);
}

}  // namespace
}  // namespace tavimora::qt
