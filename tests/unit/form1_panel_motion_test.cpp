#include "form1_fixture.h"

namespace tavimora {
namespace {

using testing::ElementsAre;

class PanelMotionTest : public Form1Test {
 protected:
  void SetUp() override {
    SavePos(20);
    Start();
    FinishFadeIn();
    TakeLines();
  }
  // Which of the ball and the two panels are seen.
  std::string Seen() {
    std::string seen;
    if (form->Image1->Visible()) seen += "ball ";
    if (form->Layout1->Visible()) seen += "mini ";
    if (form->Layout2->Visible()) seen += "full ";
    if (form->Image4->Visible() && form->Layout2->Visible()) seen += "card ";
    return seen;
  }
  void MoveCursorTo(int x, int y) { sim.windows.MoveCursor({x, y}); }
  void ClickElsewhere() { sim.windows.ActivateOther({0, 0, 100, 100}); }
};

TEST_F(PanelMotionTest, HoverSlidesTheMiniPanelOutIn25TicksAndLeavingSlidesItBackIn26) {
  form->dxScene1->MouseMove(10, 100);
  EXPECT_EQ(form->UiState, ui_state::kSliding);
  EXPECT_EQ(Seen(), "mini ");
  MoveCursorTo(1700, 300);
  Advance(240);
  EXPECT_EQ(form->UiState, ui_state::kSliding);
  Advance(10);
  EXPECT_EQ(form->UiState, ui_state::kMiniPanel);
  EXPECT_EQ(Left(), 1640);
  EXPECT_EQ(form->MiniRect, (Rect{1640, 270, 1931, 467}));

  MoveCursorTo(1639, 300);  // one pixel left of the rectangle
  Advance(10);
  EXPECT_EQ(form->UiState, ui_state::kSliding);
  Advance(250);
  EXPECT_EQ(form->UiState, ui_state::kSliding);
  EXPECT_EQ(Left(), 1890);
  Advance(10);  // the 26th tick reaches 1900 and is pulled back
  EXPECT_EQ(Left(), 1890);
  EXPECT_EQ(form->UiState, ui_state::kResting);
  EXPECT_EQ(Seen(), "ball ");
  EXPECT_THAT(TakeLines(), ElementsAre("timer..left=1890", "timer: show float window"));
}

TEST_F(PanelMotionTest, TheCursorOnAnEdgeOfTheMiniRectKeepsThePanelOut) {
  SlideMiniPanelOut();
  for (const Point p : {Point{1640, 270}, Point{1931, 467}, Point{1640, 467}, Point{1700, 270}}) {
    MoveCursorTo(p.x, p.y);
    Advance(50);
    EXPECT_EQ(form->UiState, ui_state::kMiniPanel) << p.x << "," << p.y;
  }
}

class PanelMotionOffTheMiniRectTest : public PanelMotionTest,
                                      public testing::WithParamInterface<Point> {};

TEST_P(PanelMotionOffTheMiniRectTest, OnePixelOffTheRectSlidesThePanelBack) {
  SlideMiniPanelOut();
  MoveCursorTo(GetParam().x, GetParam().y);
  Advance(10);
  EXPECT_EQ(form->UiState, ui_state::kSliding);
}

INSTANTIATE_TEST_SUITE_P(AboveAndBelow, PanelMotionOffTheMiniRectTest,
                         testing::Values(Point{1700, 269}, Point{1700, 468}));

TEST_F(PanelMotionTest, DraggingTheMiniPanelLeftOpensTheFullPanelOtherDragsDoNot) {
  SlideMiniPanelOut();
  MoveCursorTo(1700, 300);
  Advance(10);                // the position is taken as the origin
  Window1().Move(1640, 200);  // up
  Advance(10);
  Window1().Move(1650, 200);  // right
  Advance(10);
  EXPECT_EQ(form->UiState, ui_state::kMiniPanel);
  Window1().Move(1639, 200);  // one pixel left of the origin
  Advance(10);
  EXPECT_EQ(form->UiState, ui_state::kFullPanel);
  EXPECT_EQ(Left(), 1579);
  EXPECT_EQ(Seen(), "full ") << "a drag opens the panel without the card";
}

TEST_F(PanelMotionTest, ClickingTheBallOpensTheFullPanelWithTheCardAndLosingFocusClosesIt) {
  SlideMiniPanelOut();
  Click(*form->Image5);
  EXPECT_EQ(form->UiState, ui_state::kFullPanel);
  EXPECT_EQ(Left(), 1580);
  EXPECT_EQ(Seen(), "full card ");
  EXPECT_EQ(form->vxlytLayout4->X(), 113);
  EXPECT_TRUE(form->vxlytLayout4->Visible());

  Click(*form->Image9);
  EXPECT_EQ(Seen(), "full ");
  Click(*form->Image9);
  EXPECT_EQ(Seen(), "full card ");

  Window1().BringToForeground();
  Advance(100);
  EXPECT_EQ(form->UiState, ui_state::kFullPanel) << "open while in front";
  ClickElsewhere();
  Advance(20);
  EXPECT_EQ(form->UiState, ui_state::kSliding);
  EXPECT_EQ(Seen(), "mini ");
  Advance(310);
  EXPECT_EQ(form->UiState, ui_state::kSliding);
  Advance(10);  // the 32nd tick back from 1580 ends the slide
  EXPECT_EQ(form->UiState, ui_state::kResting);
  EXPECT_EQ(Left(), 1890);
}

struct TrayPress {
  scene::MouseButton button;
  const char* seen;
};

class PanelMotionTrayTest : public PanelMotionTest,
                            public testing::WithParamInterface<TrayPress> {};

TEST_P(PanelMotionTrayTest, APressOpensThePanelOnceAndBringsItForward) {
  ClickElsewhere();
  sim.windows.tray->OnMouseDown(GetParam().button);
  EXPECT_TRUE(Window1().IsForeground());
  EXPECT_EQ(form->UiState, ui_state::kFullPanel);
  EXPECT_EQ(Left(), 1530);
  EXPECT_EQ(Seen(), GetParam().seen);
  EXPECT_TRUE(form->PanelOpen);
  sim.windows.tray->OnMouseDown(GetParam().button);
  EXPECT_EQ(Left(), 1530) << "a second press only brings the window forward";

  // Clicking elsewhere closes it; it slides back in 37 ticks.
  ClickElsewhere();
  Advance(20 + 360);
  EXPECT_EQ(form->UiState, ui_state::kSliding);
  Advance(10);
  EXPECT_EQ(Left(), 1890);
  EXPECT_FALSE(form->PanelOpen);
}

INSTANTIATE_TEST_SUITE_P(EachButton, PanelMotionTrayTest,
                         testing::Values(TrayPress{scene::MouseButton::Left, "full "},
                                         TrayPress{scene::MouseButton::Right, "full card "},
                                         TrayPress{scene::MouseButton::Middle, "full "}));

TEST_F(PanelMotionTest, ATrayPressOverAPanelOpenedByTheBallMovesItAgain) {
  SlideMiniPanelOut();
  Click(*form->Image5);
  form->TrayIcon1MouseDown(scene::MouseButton::Left);
  EXPECT_EQ(Left(), 1580 - 360);
  EXPECT_EQ(Seen(), "full ");
}

TEST_F(PanelMotionTest, ASecondStartOpensThePanelWithoutTheCard) {
  form->HandleShowPanelMessage();
  EXPECT_EQ(form->UiState, ui_state::kFullPanel);
  EXPECT_EQ(Seen(), "full ");
  EXPECT_TRUE(Window1().IsForeground());
}

// Events that arrive during a slide never leave both panels, or nothing, on screen.
TEST_F(PanelMotionTest, OpeningsDuringASlideEndTheSlide) {
  form->dxScene1->MouseMove(10, 100);
  Advance(50);  // sliding out
  form->ShowPanelRequest();
  Advance(500);
  EXPECT_EQ(form->UiState, ui_state::kFullPanel);
  EXPECT_EQ(Seen(), "full ");

  // Until the window is back at rest the panel counts as open: a press only brings it
  // forward, and the slide ends at the ball.
  ClickElsewhere();
  Advance(100);
  form->TrayIcon1MouseDown(scene::MouseButton::Right);
  Advance(500);
  EXPECT_EQ(form->UiState, ui_state::kResting);
  EXPECT_EQ(Seen(), "ball ");

  // A panel opened by a drag is not one opened from outside: a press during its slide back
  // opens it again.
  SlideMiniPanelOut();
  Click(*form->Image5);
  ClickElsewhere();
  Advance(100);
  form->TrayIcon1MouseDown(scene::MouseButton::Right);
  Advance(500);
  EXPECT_EQ(form->UiState, ui_state::kFullPanel);
  EXPECT_EQ(Seen(), "full card ");
}

TEST_F(PanelMotionTest, AHoverBeforeTheFirstSlideBackAfterStartSlidesOutCleanly) {
  sim::SimPlatform platform;
  TForm1 f(platform.platform);
  f.Show();
  platform.windows.MoveCursor({1700, 300});
  f.dxScene1->MouseMove(10, 100);
  platform.clock.Advance(250);
  EXPECT_EQ(f.UiState, ui_state::kMiniPanel);
  EXPECT_EQ(f.GetWindow().Left(), 1640);
  EXPECT_TRUE(f.Layout1->Visible());
  EXPECT_FALSE(f.Image1->Visible());
}

// A new primary screen (another monitor made primary, or a new size): whatever was out, the
// ball rests at the new screen's edge, and the panels slide on that screen afterwards.
class PanelMotionScreenChangeTest;
struct ScreenChangeSituation {
  const char* name;
  void (*bring_about)(PanelMotionScreenChangeTest&);
};

class PanelMotionScreenChangeTest : public PanelMotionTest,
                                    public testing::WithParamInterface<ScreenChangeSituation> {
 public:
  // The situations reach the fixture's helpers through these.
  void HoverBall() { form->dxScene1->MouseMove(10, 100); }
  void SlideOut() { SlideMiniPanelOut(); }
  void Wait(int ms) { Advance(ms); }
  void CursorTo(int x, int y) { MoveCursorTo(x, y); }
  void PressTray() { form->TrayIcon1MouseDown(scene::MouseButton::Right); }
};

TEST_P(PanelMotionScreenChangeTest, PutsTheBallAtTheNewEdgeAndSlidesThereAfterwards) {
  GetParam().bring_about(*this);
  sim.windows.ChangeScreen(1280, 720);
  EXPECT_EQ(Seen(), "ball ");
  EXPECT_EQ(form->UiState, ui_state::kResting);
  EXPECT_EQ(Left(), 1250);
  EXPECT_EQ(Top(), 180);
  EXPECT_THAT(TakeLines(), ElementsAre("screen changed..left=1250 top=180"));
  Advance(1000);
  EXPECT_EQ(Left(), 1250) << "no slide goes on to the old edge";

  // The mini panel's drag origin from the old screen lies far right of the new one: it must
  // not read the next mini panel as dragged to the left.
  MoveCursorTo(1100, 200);
  form->dxScene1->MouseMove(10, 100);
  Advance(300);
  EXPECT_EQ(form->UiState, ui_state::kMiniPanel);
  EXPECT_EQ(Left(), 1000);
  EXPECT_EQ(Seen(), "mini ");
}

INSTANTIATE_TEST_SUITE_P(
    FromEveryState, PanelMotionScreenChangeTest,
    testing::Values(ScreenChangeSituation{"Resting", [](PanelMotionScreenChangeTest&) {}},
                    ScreenChangeSituation{
                        "SlidingOut",
                        [](PanelMotionScreenChangeTest& test) { test.HoverBall(), test.Wait(50); }},
                    ScreenChangeSituation{
                        "MiniPanelOutDragOriginTaken",
                        [](PanelMotionScreenChangeTest& test) { test.SlideOut(), test.Wait(20); }},
                    ScreenChangeSituation{"SlidingBack",
                                          [](PanelMotionScreenChangeTest& test) {
                                            test.SlideOut(), test.CursorTo(0, 0), test.Wait(50);
                                          }},
                    ScreenChangeSituation{
                        "FullPanelFromTheTray",
                        [](PanelMotionScreenChangeTest& test) { test.PressTray(); }}),
    [](const testing::TestParamInfo<ScreenChangeSituation>& param_info) {
      return param_info.param.name;
    });

TEST_F(PanelMotionTest, MouseMovesStartNothingOutsideTheRestingState) {
  SlideMiniPanelOut();
  form->dxScene1->MouseMove(100, 100);
  EXPECT_EQ(form->UiState, ui_state::kMiniPanel);
  Click(*form->Image5);
  form->dxScene1->MouseMove(100, 100);
  EXPECT_EQ(form->UiState, ui_state::kFullPanel);
}

// At rest only the read-back of the ramps every 5 s, while a level is set, wakes the program;
// where the desktop tells nothing of the window in front, the 500 ms full-screen check too.
TEST_F(PanelMotionTest, AtRestOnlyTheRampCheckWakesTheProgram) {
  auto before = sim.clock.Wakeups();
  Advance(10000);
  EXPECT_EQ(sim.clock.Wakeups() - before, 2);

  sim::SimPlatform quiet_less;
  quiet_less.windows.sends_notices = false;
  Forms polling_forms;
  CreateForms(quiet_less.platform, polling_forms);
  polling_forms.form1->Show();
  quiet_less.clock.Advance(1000);
  before = quiet_less.clock.Wakeups();
  quiet_less.clock.Advance(10000);
  EXPECT_EQ(quiet_less.clock.Wakeups() - before, 20 + 2);
}

// The watches sleep while nothing they watch changes: with the mini panel out and the pointer
// still, or the full panel open and in front, only the ramps' check wakes the program (and the
// watch's first tick, which finds nothing to do).
TEST_F(PanelMotionTest, TheWatchesSleepWhileNothingMoves) {
  SlideMiniPanelOut();
  auto before = sim.clock.Wakeups();
  Advance(10000);
  EXPECT_EQ(sim.clock.Wakeups() - before, 2 + 1);

  Click(*form->Image5);
  Window1().BringToForeground();  // the click's window comes in front
  Advance(20);
  before = sim.clock.Wakeups();
  Advance(10000);
  EXPECT_EQ(sim.clock.Wakeups() - before, 2 + 1) << "and the full-screen check of the new front";
  // ...and wake at the change they wait for.
  ClickElsewhere();
  Advance(20);
  EXPECT_EQ(form->UiState, ui_state::kSliding);
}

// Letting the watch timers sleep, outside their states and while nothing they watch changes,
// changes nothing that can be seen or read in the log, also where the desktop sends no
// notices of changes and the watches tick all through their states.
TEST(IdleTimers, SleepingWatchesChangeNoOutcome) {
  struct Mode {
    bool park;
    bool notices;
  };
  auto run = [](Mode mode) {
    sim::SimPlatform p;
    p.windows.sends_notices = mode.notices;
    Forms forms;
    CreateForms(p.platform, forms);
    TForm1& f = *forms.form1;
    f.park_idle_timers = mode.park;
    f.Show();
    std::vector<std::string> trace;
    // What is seen, each change once: a sleeping timer starts its interval when it wakes, so
    // the moments may shift by a tick, but never what happens or where it ends.
    auto note = [&] {
      std::string seen = std::to_string(f.UiState) + (f.Layout1->Visible() ? "m" : "") +
                         (f.Layout2->Visible() ? "f" : "") + (f.Image1->Visible() ? "b" : "") +
                         (f.Visible() ? "" : " hidden");
      if (trace.empty() || trace.back() != seen) trace.push_back(seen);
    };
    auto step = [&](int ms) {
      p.clock.Advance(ms);
      note();
    };
    auto steps = [&](int count) {
      for (int i = 0; i < count; ++i) step(50);
    };
    step(1000);
    p.windows.MoveCursor({1700, 300});
    f.dxScene1->MouseMove(10, 100);
    steps(10);
    p.windows.MoveCursor({1750, 400});  // still on the panel
    steps(4);
    f.GetWindow().Move(1640, 200);  // dragged up
    steps(4);
    p.windows.MoveCursor({1600, 300});  // off the panel
    steps(10);
    f.TrayIcon1MouseDown(scene::MouseButton::Left);
    steps(4);
    p.windows.ActivateOther({0, 0, 10, 10});
    steps(12);
    p.windows.MoveCursor({1700, 250});
    f.dxScene1->MouseMove(10, 100);
    steps(10);
    f.GetWindow().Move(1600, 200);  // dragged left
    steps(4);
    f.GetWindow().BringToForeground();
    steps(4);
    p.windows.ActivateDesktop({0, 0, 1920, 1080});
    steps(12);
    // Full-screen programs come and go: the window hides and comes back.
    p.windows.ActivateOther({-5, -5, 1925, 1085});
    steps(12);
    p.windows.ChangeScreen(2560, 1440);  // the program no longer covers the screen
    steps(12);
    p.windows.ActivateOther({0, 0, 2560, 1440});
    steps(12);
    p.windows.CoverWindows();
    steps(12);
    p.windows.ActivateNone();
    steps(12);
    p.windows.ActivateOther({0, 0, 2560, 1440});
    steps(12);
    p.windows.ActivateDesktop({0, 0, 2560, 1440});
    steps(12);
    trace.push_back("left " + std::to_string(f.GetWindow().Left()) + " top " +
                    std::to_string(f.GetWindow().Top()) + " ramps set " +
                    std::to_string(p.gamma.sent_uploads));
    trace.insert(trace.end(), p.debug.lines.begin(), p.debug.lines.end());
    return trace;
  };
  const auto polled = run({false, true});
  EXPECT_EQ(run({true, true}), polled);
  EXPECT_EQ(run({true, false}), polled);
}

}  // namespace
}  // namespace tavimora
