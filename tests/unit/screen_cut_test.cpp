// Every window is cut to the primary screen the same way, on every system.
#include "platform/screen_cut.h"

#include <gtest/gtest.h>

namespace tavimora {
namespace {

TEST(ScreenCut, AWindowShowsOnlyWhatLiesOnThePrimaryScreen) {
  const Rect screen{0, 0, 1920, 1080};
  struct Case {
    const char* what;
    Rect box;
    ScreenCut expected;
  };
  const Case cases[] = {
      {"wholly on it", {100, 200, 160, 270}, {{100, 200, 160, 270}, {0, 0}}},
      {"over the right edge: the ball at rest",
       {1890, 500, 1950, 570},
       {{1890, 500, 1920, 570}, {0, 0}}},
      {"over the top-left corner", {-20, -30, 40, 40}, {{0, 0, 40, 40}, {20, 30}}},
      {"touching the right edge from outside",
       {1920, 500, 1980, 570},
       {{1919, 500, 1920, 501}, {-1, -1}}},
      {"on a screen to the left", {-500, 900, -300, 1200}, {{0, 900, 1, 901}, {-1, -1}}},
      {"below and right", {3000, 2000, 3100, 2100}, {{1919, 1079, 1920, 1080}, {-1, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenCut cut = CutToScreen(c.box, screen);
    EXPECT_EQ(cut.shown, c.expected.shown);
    EXPECT_EQ(cut.origin, c.expected.origin);
    // Only the pixel kept for a box wholly off the screen shows no part of it.
    EXPECT_EQ(cut.OffScreen(), c.expected.origin == (Point{-1, -1}));
  }
}

TEST(ScreenCut, ThePrimaryScreenNeedNotStartAtTheDesktopsOrigin) {
  // Another output left of the primary one: the desktop's pixels, the box already placed
  // from the primary screen's corner.
  const Rect screen{1280, 0, 3200, 1080};
  EXPECT_EQ(CutToScreen({3170, 100, 3230, 170}, screen),
            (ScreenCut{{3170, 100, 3200, 170}, {0, 0}}));
  EXPECT_EQ(CutToScreen({1200, 100, 1300, 170}, screen),
            (ScreenCut{{1280, 100, 1300, 170}, {80, 0}}));
}

TEST(ScreenCut, WithNoScreenKnownNothingIsCut) {
  const ScreenCut cut = CutToScreen({-10, -10, 50, 50}, {});
  EXPECT_EQ(cut, (ScreenCut{{-10, -10, 50, 50}, {0, 0}}));
  EXPECT_FALSE(cut.OffScreen());
}

}  // namespace
}  // namespace tavimora
