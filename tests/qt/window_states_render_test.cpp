// The windows as the program shows them, drawn offscreen: what must be seen is seen, and
// nothing is left where nothing is shown.

#include <gtest/gtest.h>

#include "../tools/preview_states.h"
#include "gui_test_app.h"
#include "platform/qt/scene_renderer.h"

namespace tavimora::qt {
namespace {

using qt_testing::AlphaAt;

// Centre of an element in scene coordinates.
QPointF Centre(const scene::Element& e) {
  return {e.SceneX() + e.Width() / 2, e.SceneY() + e.Height() / 2};
}

struct StateCase {
  const char* state;
  const char* opaque_element;  // its centre must be drawn fully opaque
  QPointF empty_point;         // nothing is drawn here
};

class WindowStatesTest : public ::testing::TestWithParam<StateCase> {
 protected:
  void SetUp() override { qt_testing::EnsureGuiApp(); }
};

TEST_P(WindowStatesTest, ShowsItsElementAndLeavesTheRestTransparent) {
  const StateCase& c = GetParam();
  preview::Program program;
  scene::Scene* scene = program.Apply(c.state);
  ASSERT_NE(scene, nullptr);
  SceneRenderer renderer;
  for (double ratio : {1.0, 2.0}) {
    const QImage image = renderer.Render(*scene, ratio);
    ASSERT_EQ(image.width(), int(scene->Width() * ratio));
    const QPointF centre = Centre(*scene->Find(c.opaque_element));
    EXPECT_EQ(AlphaAt(image, centre.x(), centre.y()), 255)
        << c.state << " at ratio " << ratio << ": " << c.opaque_element;
    EXPECT_EQ(AlphaAt(image, c.empty_point.x(), c.empty_point.y()), 0)
        << c.state << " at ratio " << ratio;
  }
}

INSTANTIATE_TEST_SUITE_P(AllStates, WindowStatesTest,
                         ::testing::Values(StateCase{"ball", "Image1", {600, 700}},
                                           StateCase{"mini-on", "Image5", {600, 700}},
                                           StateCase{"mini-off", "vxmgImage6", {600, 700}},
                                           StateCase{"full", "Image9", {300, 500}},
                                           StateCase{"full-card", "vxswtchSwitch7", {600, 700}},
                                           StateCase{"level-0", "Image1", {10, 10}},
                                           StateCase{"level-100", "Image1", {10, 10}}),
                         [](const ::testing::TestParamInfo<StateCase>& param_info) {
                           std::string name = param_info.param.state;
                           for (char& ch : name) {
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

TEST(WindowStatesRender, HiddenBallLeavesNoPixelsWhenTheMiniPanelIsOut) {
  qt_testing::EnsureGuiApp();
  SceneRenderer renderer;
  preview::Program resting;
  preview::Program sliding;
  scene::Scene* ball = resting.Apply("ball");
  scene::Scene* mini = sliding.Apply("mini-on");
  // The ball's left edge lies left of the pill: drawn at rest, empty with the panel out.
  const scene::Image& image1 = *resting.Form1().Image1;
  const QPointF ball_left(image1.SceneX() + 4, image1.SceneY() + image1.Height() / 2);
  EXPECT_GT(AlphaAt(renderer.Render(*ball), ball_left.x(), ball_left.y()), 200);
  EXPECT_EQ(AlphaAt(renderer.Render(*mini), ball_left.x(), ball_left.y()), 0);
}

TEST(WindowStatesRender, CardOnlyInTheCardState) {
  qt_testing::EnsureGuiApp();
  SceneRenderer renderer;
  preview::Program without_card;
  preview::Program with_card;
  scene::Scene* plain = without_card.Apply("full");
  scene::Scene* card = with_card.Apply("full-card");
  const QPointF exit_row = Centre(*with_card.Form1().vxmgImageExit);
  EXPECT_EQ(AlphaAt(renderer.Render(*plain), exit_row.x(), exit_row.y()), 0);
  EXPECT_EQ(AlphaAt(renderer.Render(*card), exit_row.x(), exit_row.y()), 255);
}

TEST(WindowStatesRender, LevelDisplayShowsTheLevelItWasGiven) {
  qt_testing::EnsureGuiApp();
  SceneRenderer renderer;
  preview::Program low;
  preview::Program high;
  const QImage at_0 = renderer.Render(*low.Apply("level-0"));
  const QImage at_100 = renderer.Render(*high.Apply("level-100"));
  // The percent differs, and the arc icon has moved from the lower left to the lower right.
  const scene::Element& text1 = *high.Form2().Text1;
  const QRect text_box =
      QRectF(text1.SceneX(), text1.SceneY(), text1.Width(), text1.Height()).toRect();
  EXPECT_NE(at_0.copy(text_box), at_100.copy(text_box));
  const QPointF icon_at_0 = Centre(*low.Form2().Image5);
  const QPointF icon_at_100 = Centre(*high.Form2().Image5);
  EXPECT_LT(icon_at_0.x(), icon_at_100.x());
  EXPECT_EQ(AlphaAt(at_0, icon_at_0.x(), icon_at_0.y()), 255);
  EXPECT_EQ(AlphaAt(at_0, icon_at_100.x(), icon_at_100.y() + 20), 0);
}

// A window redraws and reshapes only parts of its scene: each part must come out as the same
// pixels as in the whole, wherever it is cut.
TEST(WindowStatesRender, AnyPartIsDrawnAsInTheWhole) {
  qt_testing::EnsureGuiApp();
  for (const char* state : {"mini-on", "full-card", "level-25"}) {
    preview::Program program;
    scene::Scene& scene = *program.Apply(state);
    SceneRenderer renderer;
    const QImage whole = renderer.Render(scene);
    for (const QRect part : {QRect(0, 0, 97, 32), QRect(13, 172, 300, 32), QRect(150, 204, 90, 45),
                             QRect(200, 380, 241, 77)}) {
      EXPECT_LE(
          qt_testing::MaxChannelDifference(renderer.RenderArea(scene, part), whole.copy(part)),
          qt_testing::kBlendRounding)
          << state << " at " << part.x() << "," << part.y();
    }
  }
}

}  // namespace
}  // namespace tavimora::qt
