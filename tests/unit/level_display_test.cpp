/*
 * Checks the level display that the form shows through ShowLevelDisplay. It shows a percent text,
 * a period picture and a label chosen by the percent, and an icon placed on an arc by the dial
 * value. The window is centred on the screen, and its content is hidden two seconds after the last
 * call. The fixture starts the form and finishes its fade-in before each test, and Advance moves
 * the simulated clock in milliseconds.
 */
#include <string>
#include <vector>

#include "form1_fixture.h"

namespace tavimora {
namespace {

class LevelDisplayTest : public Form1Test {
 protected:
  LevelDisplayTest() {
    Start();
    FinishFadeIn();
  }
  TForm2& f2() { return *form2; }
  sim::SimWindow& Window2() { return *sim.windows.FindWindow("Form2"); }
  // The window itself stays visible when the display goes away, so these two elements are what
  // tell whether it shows.
  bool ContentShown() { return f2().Image1->IsShown() && f2().Image5->IsShown(); }
};

TEST(Form2Test, CreatedAtTheDesignedPlaceShowingNothing) {
  sim::SimWindowSystem windows;
  const auto form2 = CreateForm2(windows);
  const sim::SimWindow& window = *windows.FindWindow("Form2");
  EXPECT_EQ(window.left, 20);
  EXPECT_EQ(window.top, 0);
  EXPECT_TRUE(window.visible);
  EXPECT_EQ(window.Width(), 421);
  EXPECT_EQ(window.Height(), 364);
  EXPECT_FALSE(window.options.stay_on_top);
  EXPECT_TRUE(window.options.transparent_for_input);
  // Made on its own, before any call, the window is visible but none of its elements are shown.
  const std::vector<const scene::Element*> elements = {form2->Image1, form2->Text1,  form2->Text2,
                                                       form2->Image2, form2->Image3, form2->Image4,
                                                       form2->Image5};
  for (const scene::Element* e : elements) {
    EXPECT_FALSE(e->IsShown()) << e->Name();
  }
  EXPECT_EQ(form2->Text1->Parent(), form2->Image1);
  EXPECT_EQ(form2->Text2->Parent(), form2->Image1);
  EXPECT_EQ(form2->Text1->GetText(), "23%");
  EXPECT_EQ(form2->Text2->GetText(), "白天");
}

TEST_F(LevelDisplayTest, TheArcIconRunsAroundThePlate) {
  struct Case {
    int dial;
    float x, y;
  };
  // Mirrored dials share a y value and sit on mirrored sides in x. Dial 0 is the top of the arc,
  // at (160, 80).
  const Case cases[] = {
      {0, 160, 80},   {-135, 89, 251}, {135, 230, 251},
      {-90, 60, 180}, {90, 259, 180},  // one pixel short of 260: the design's angle factor and the
                                       // floor
      {45, 230, 110}, {-45, 89, 110},
  };
  for (const Case& c : cases) {
    form->ShowLevelDisplay(50, c.dial, true);
    EXPECT_EQ(f2().Image5->X(), c.x) << "dial " << c.dial;
    EXPECT_EQ(f2().Image5->Y(), c.y) << "dial " << c.dial;
  }
}

TEST_F(LevelDisplayTest, ThePeriodFollowsThePercentAndTheLaterPeriodWinsAtTheBounds) {
  struct Case {
    double percent;
    const char* picture;
    const char* label;
  };
  // Below 25 is the first period, 25 to 49 the second, and 50 and up the third. The values 25 and
  // 50 belong to the later period.
  const Case cases[] = {
      {0, "sun", "白天"},         {10, "sun", "白天"},        {24, "sun", "白天"},
      {25, "sun_cloud", "傍晚"},  {26, "sun_cloud", "傍晚"},  {49, "sun_cloud", "傍晚"},
      {50, "moon_stars", "晚上"}, {75, "moon_stars", "晚上"}, {100, "moon_stars", "晚上"},
  };
  for (const Case& c : cases) {
    form->ShowLevelDisplay(c.percent, 0, true);
    EXPECT_EQ(f2().Image5->GetPicture().asset, c.picture) << c.percent;
    EXPECT_EQ(f2().Text2->GetText(), c.label) << c.percent;
  }
}

TEST_F(LevelDisplayTest, ThePercentIsShownAsPlainDigits) {
  for (const auto& [percent, text] : {std::pair{0.0, "0%"}, {23.0, "23%"}, {100.0, "100%"}}) {
    form->ShowLevelDisplay(percent, 0, true);
    EXPECT_EQ(f2().Text1->GetText(), text);
  }
}

TEST_F(LevelDisplayTest, WithoutTheLabelFlagTheWordStaysWhileThePictureChanges) {
  form->ShowLevelDisplay(10, 0, true);
  // With the flag false, the label keeps the text of the last call that set it, while the picture
  // and percent follow the new value.
  form->ShowLevelDisplay(80, 0, false);
  EXPECT_EQ(f2().Text2->GetText(), "白天");
  EXPECT_EQ(f2().Image5->GetPicture().asset, "moon_stars");
  EXPECT_EQ(f2().Text1->GetText(), "80%");
}

TEST_F(LevelDisplayTest, StaysUpUntilTwoSecondsAfterTheLastCall) {
  form->ShowLevelDisplay(30, 0, true);
  EXPECT_TRUE(ContentShown());
  Advance(1500);
  // This call at 1500 ms restarts the two seconds, so the content goes at 3500 ms, not at 2000.
  form->ShowLevelDisplay(31, 1, true);
  Advance(1999);
  EXPECT_TRUE(ContentShown());
  Advance(1);
  EXPECT_FALSE(ContentShown());
  EXPECT_FALSE(form->tmr6->Enabled());
  // Hidden, not moved or cleared: the window stays centred and keeps the last texts.
  EXPECT_TRUE(Window2().visible);
  EXPECT_EQ(f2().Text1->GetText(), "31%");

  // A later call shows the content again and hides it after its own two seconds.
  form->ShowLevelDisplay(40, 0, true);
  Advance(2000);
  EXPECT_FALSE(ContentShown());
}

TEST_F(LevelDisplayTest, CentresWithEachHalfTruncatedOnItsOwn) {
  struct Case {
    int screen_width, screen_height, left, top;
  };
  // left = screen_width/2 - 421/2 and top = screen_height/2 - 364/2, each half cut to an integer.
  // So 1920 gives 960 - 210 = 750, 1080 gives 540 - 182 = 358, and 1365 gives 682 - 210 = 472.
  const Case cases[] = {{1920, 1080, 750, 358}, {1366, 768, 473, 202}, {1365, 768, 472, 202}};
  for (const Case& c : cases) {
    form->ScreenWidth = c.screen_width;
    form->ScreenHeight = c.screen_height;
    form->ShowLevelDisplay(20, 0, true);
    EXPECT_EQ(Window2().left, c.left) << c.screen_width;
    EXPECT_EQ(Window2().top, c.top) << c.screen_height;
  }
}

}  // namespace
}  // namespace tavimora
