// The bars' highlight: which bars move on their own, and when the next frame that shows
// something comes, so that a window wakes only while the highlight crosses a bar.
#include <gtest/gtest.h>

#include <vector>

#include "scene/compose.h"
#include "scene/scene.h"
#include "scene/style_book.h"

namespace tavimora::scene::style {
namespace {

TEST(BarHighlight, OnlyShownBarsMoveOnTheirOwn) {
  Scene scene(400, 200);
  auto* panel = AddElement<Rectangle>(scene.Root(), "panel", {10, 20, 300, 100});
  AddElement<ProgressBar>(*panel, "shown", {5, 6, 200, 10});
  auto* hidden_panel = AddElement<Rectangle>(scene.Root(), "hidden panel", {0, 150, 300, 40});
  AddElement<ProgressBar>(*hidden_panel, "in a hidden panel", {0, 0, 100, 10});
  hidden_panel->Hide();
  AddElement<Rectangle>(scene.Root(), "not a bar", {0, 0, 50, 10});

  std::vector<RectF> bars;
  CollectShownBars(scene.Root(), bars);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].x, 15);  // in scene coordinates
  EXPECT_EQ(bars[0].y, 26);
  EXPECT_EQ(bars[0].width, 200);
  EXPECT_EQ(bars[0].height, 10);
}

TEST(BarHighlight, FramesComeWhileItCrossesTheWidestBarAndThenAtTheNextSweep) {
  // The highlight's left edge runs from -50 to 800 over 4000 ms: past 200 pixels from
  // 1176.5 ms into each sweep on.
  struct Case {
    std::int64_t elapsed_ms;
    double widest;
    int next_ms;
  };
  const Case cases[] = {
      {0, 200, kHighlightFrameMs},    {1176, 200, kHighlightFrameMs},
      {1177, 200, 4000 - 1177},       {3999, 200, 1},
      {4000, 200, kHighlightFrameMs}, {5200, 200, 4000 - 1200},
      {1200, 800, kHighlightFrameMs}, {0, 0, kHighlightFrameMs},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MsToNextHighlightFrame(c.elapsed_ms, c.widest), c.next_ms)
        << c.elapsed_ms << " ms into the sweep, widest bar " << c.widest;
  }
}

}  // namespace
}  // namespace tavimora::scene::style
