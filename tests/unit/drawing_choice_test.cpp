// What every renderer decides alike before it draws: as which kind each element is drawn, and
// where a picture goes in its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/compose.h"
#include "scene/scene.h"
#include "scene/style_book.h"

namespace tavimora::scene {
namespace {

// The kind each element of a tree is drawn as, in drawing order: what a renderer would draw.
std::vector<std::string> KindsMet(const Element& root) {
  std::vector<std::string> kinds;
  struct Namer {
    std::vector<std::string>& kinds;
    void operator()(const Image& e) const { kinds.push_back("image " + e.Name()); }
    void operator()(const Text& e) const { kinds.push_back("text " + e.Name()); }
    void operator()(const TrackBar& e) const { kinds.push_back("dial " + e.Name()); }
    void operator()(const ProgressBar& e) const { kinds.push_back("bar " + e.Name()); }
    void operator()(const Rectangle& e) const { kinds.push_back("rectangle " + e.Name()); }
  } namer{kinds};
  const auto walk = [&](const auto& self, const Element& element) -> void {
    VisitAsOwnKind(element, namer);
    for (const auto& child : element.Children()) self(self, *child);
  };
  walk(walk, root);
  return kinds;
}

TEST(DrawingChoice, EachElementIsDrawnAsItsOwnKindAndLayoutsDrawNothing) {
  Scene scene(300, 200);
  auto* layout = AddElement<Layout>(scene.Root(), "layout", {0, 0, 300, 200});
  AddElement<Rectangle>(*layout, "back", {0, 0, 300, 200});
  AddElement<Switch>(*layout, "switch", {0, 0, 40, 20});
  AddElement<Image>(*layout, "ball", {0, 0, 40, 40});
  AddElement<Text>(*layout, "label", {0, 0, 40, 20});
  AddElement<ProgressBar>(*layout, "track", {0, 0, 200, 10});
  AddElement<TrackBar>(*layout, "dial", {0, 0, 200, 20});

  EXPECT_EQ(KindsMet(scene.Root()),
            (std::vector<std::string>{"rectangle back", "image switch", "image ball", "text label",
                                      "bar track", "dial dial"}));
}

TEST(DrawingChoice, PicturesShrinkToFitCentredAndAreNeverEnlarged) {
  using style::RectF;
  struct Case {
    double width, height;
    RectF box, expected;
  };
  const Case cases[] = {
      {100, 100, {0, 0, 100, 50}, {25, 0, 50, 50}},     // the height limits
      {200, 100, {0, 0, 100, 100}, {0, 25, 100, 50}},   // the width limits
      {20, 20, {10, 10, 100, 100}, {50, 50, 20, 20}},   // smaller: kept, centred
      {0, 20, {10, 10, 100, 100}, {10, 10, 100, 100}},  // no size known: the whole box
  };
  for (const Case& c : cases) {
    const RectF fit = style::FitPicture(c.width, c.height, c.box);
    EXPECT_DOUBLE_EQ(fit.x, c.expected.x);
    EXPECT_DOUBLE_EQ(fit.y, c.expected.y);
    EXPECT_DOUBLE_EQ(fit.width, c.expected.width);
    EXPECT_DOUBLE_EQ(fit.height, c.expected.height);
  }
  // A long picture in a box of stored single-precision sizes keeps its proportions and stays
  // inside.
  const RectF box{9, 82, 291.00003, 98.99994};
  const RectF fit = style::FitPicture(561, 226, box);
  EXPECT_NEAR(fit.width / fit.height, 561.0 / 226, 1e-6);
  EXPECT_GE(fit.x, box.x);
  EXPECT_LE(fit.x + fit.width, box.x + box.width + 1e-9);
  EXPECT_GE(fit.y, box.y);
  EXPECT_LE(fit.y + fit.height, box.y + box.height + 1e-9);
}

}  // namespace
}  // namespace tavimora::scene
