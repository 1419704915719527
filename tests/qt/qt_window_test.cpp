// A scene window on Qt's offscreen platform: position, visibility, the window drag, the
// cursor, the shape that lets input through, and the bar's animation only while it is seen.

#include "platform/qt/qt_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>
#include <vector>

#include "drawn_changes.h"
#include "gui_test_app.h"
#include "platform/qt/qt_window_system.h"
#include "scene/compose.h"

namespace tavimora::qt {
namespace {

// The regions of the paints a window receives, one for each paint.
struct PaintRegions : QObject {
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      regions.push_back(static_cast<QPaintEvent*>(event)->region());
    return false;
  }
  std::vector<QRegion> regions;
};

class QtWindowTest : public ::testing::Test {
 protected:
  QtWindowTest() : scene_(200, 150) {
    ball_ = scene::AddImage(scene_.Root(), "ball", {0, 0, 60, 60}, {"ball", 155, 156});
    ball_->SetHitTest(false);  // a handle for moving the window
    button_ = scene::AddImage(scene_.Root(), "button", {100, 0, 60, 60}, {"ball", 155, 156});
    button_->SetCursor(scene::Cursor::HandPoint);
    button_->OnMouseDown = [this](scene::MouseButton, float, float) { ++button_presses_; };
    window_ =
        std::make_unique<QtWindow>(scene_, WindowOptions{"test", 200, 150, true, false}, nullptr);
  }

  void Send(QEvent::Type type, QPointF local, QPointF global, Qt::MouseButton button,
            Qt::MouseButtons held) {
    QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&window_->Widget(), &event);
  }

  qt_testing::GuiApp app_;
  scene::Scene scene_;
  scene::Image* ball_;
  scene::Image* button_;
  int button_presses_ = 0;
  std::unique_ptr<QtWindow> window_;
};

TEST_F(QtWindowTest, PositionIsTheLastOneAskedForAtOnce) {
  window_->Show();
  for (int step = 1; step <= 5; ++step) window_->Move(window_->Left() - 10, 270);
  EXPECT_EQ(window_->Left(), -50);
  EXPECT_EQ(window_->Top(), 270);
  EXPECT_EQ(window_->Width(), 200);
  EXPECT_EQ(window_->Height(), 150);
}

TEST_F(QtWindowTest, ShowAndHide) {
  EXPECT_FALSE(window_->IsVisible());
  window_->Show();
  EXPECT_TRUE(window_->IsVisible());
  window_->Hide();
  EXPECT_FALSE(window_->IsVisible());
}

TEST_F(QtWindowTest, DraggingTheBackgroundMovesTheWindowStepByStep) {
  window_->Move(500, 300);
  window_->Show();
  Send(QEvent::MouseButtonPress, {30, 30}, {530, 330}, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, {25, 32}, {525, 332}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(window_->Left(), 495);
  EXPECT_EQ(window_->Top(), 302);
  // The program moves the window during the drag (the full panel opens further left); the
  // drag goes on from there instead of snapping back.
  window_->Move(window_->Left() - 60, window_->Top());
  Send(QEvent::MouseMove, {24, 32}, {524, 332}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(window_->Left(), 434);
  Send(QEvent::MouseButtonRelease, {24, 32}, {524, 332}, Qt::LeftButton, Qt::NoButton);
  Send(QEvent::MouseMove, {10, 10}, {510, 310}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(window_->Left(), 434);
}

TEST_F(QtWindowTest, PressOnAControlReachesItAndDoesNotDrag) {
  window_->Move(500, 300);
  window_->Show();
  Send(QEvent::MouseButtonPress, {130, 30}, {630, 330}, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, {120, 30}, {620, 330}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(button_presses_, 1);
  EXPECT_EQ(window_->Left(), 500);
}

TEST_F(QtWindowTest, CursorIsAHandOverElementsThatAskForIt) {
  window_->Show();
  Send(QEvent::MouseMove, {130, 30}, {130, 30}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(window_->Widget().cursor().shape(), Qt::PointingHandCursor);
  Send(QEvent::MouseMove, {30, 30}, {30, 30}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(window_->Widget().cursor().shape(), Qt::ArrowCursor);
}

TEST_F(QtWindowTest, ComingOntoTheWindowIsAMoveOverTheScene) {
  int moves = 0;
  scene_.OnMouseMove = [&](float x, float y) {
    ++moves;
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
  };
  window_->Show();
  QEnterEvent enter(QPointF(30, 40), QPointF(30, 40), QPointF(530, 340));
  QCoreApplication::sendEvent(&window_->Widget(), &enter);
  EXPECT_EQ(moves, 1);
}

TEST_F(QtWindowTest, ShapeFollowsWhatIsDrawnAfterEachChange) {
  window_->Show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window_->Widget().Shape().contains(QPoint(30, 30)));
  EXPECT_FALSE(window_->Widget().Shape().contains(QPoint(180, 120)));  // nothing there
  ball_->Hide();
  ASSERT_TRUE(qt_testing::DrawChanges(window_->Widget()));
  EXPECT_FALSE(window_->Widget().Shape().contains(QPoint(30, 30)));
  EXPECT_TRUE(window_->Widget().Shape().contains(QPoint(130, 30)));
  button_->Hide();
  ASSERT_TRUE(qt_testing::DrawChanges(window_->Widget()));
  // Nothing drawn: nothing may take the mouse (an empty mask would mean "no mask").
  EXPECT_FALSE(window_->Widget().Shape().intersects(QRect(0, 0, 200, 150)));
}

// The shape is the native window's alone: a repaint inside the round ball comes as the
// rectangle that changed, not cut into a rectangle per row of the outline, each of which would
// reach the display as an upload of its own.
TEST_F(QtWindowTest, ARepaintInsideTheShapeIsNotCutToIt) {
  PaintRegions paints;
  SceneWidget& widget = window_->Widget();
  widget.installEventFilter(&paints);
  window_->Show();
  ASSERT_TRUE(qt_testing::WaitFor([&] { return !paints.regions.empty(); }));  // drawn whole
  ASSERT_GT(widget.Shape().rectCount(), 10);  // the ball's round outline
  paints.regions.clear();
  widget.update(QRect(0, 0, 60, 60));
  ASSERT_TRUE(qt_testing::WaitFor([&] { return !paints.regions.empty(); }));
  ASSERT_EQ(paints.regions.size(), 1u);
  EXPECT_EQ(paints.regions[0].rectCount(), 1);
  EXPECT_TRUE(paints.regions[0] == QRegion(0, 0, 60, 60));
}

// A drag reports moves faster than the display shows frames: the first change is drawn at
// once, those that follow within the frame wait and are drawn together at its end.
TEST_F(QtWindowTest, ChangesWithinAFrameAreDrawnTogetherAtItsEnd) {
  PaintRegions paints;
  SceneWidget& widget = window_->Widget();
  widget.installEventFilter(&paints);
  // Long enough that the steps below all fall within one frame on a loaded machine.
  widget.SetFrameInterval(1000);
  window_->Show();
  ASSERT_TRUE(qt_testing::WaitFor([&] { return !paints.regions.empty(); }));

  ball_->Hide();  // the first change since the window was drawn whole
  ASSERT_TRUE(qt_testing::WaitFor([&] { return paints.regions.size() == 2; }));
  EXPECT_FALSE(widget.DrawPending());
  EXPECT_FALSE(widget.Shape().contains(QPoint(30, 30)));

  ball_->Show();
  button_->Hide();
  QCoreApplication::processEvents();
  EXPECT_TRUE(widget.DrawPending());
  EXPECT_FALSE(widget.Shape().contains(QPoint(30, 30)));  // not drawn yet
  EXPECT_EQ(paints.regions.size(), 2u);

  ASSERT_TRUE(qt_testing::DrawChanges(widget));
  EXPECT_TRUE(widget.Shape().contains(QPoint(30, 30)));
  EXPECT_FALSE(widget.Shape().contains(QPoint(130, 30)));
  EXPECT_EQ(paints.regions.size(), 3u);  // both changes in one paint
}

// A window the mouse passes through keeps a shape only for its looks, without a compositor.
TEST_F(QtWindowTest, AWindowTheMousePassesThroughIsShapedOnlyWithoutACompositor) {
  for (const bool compositor : {true, false}) {
    QtWindow window(scene_, WindowOptions{"through", 200, 150, true, true}, nullptr);
    window.Widget().has_compositor = [compositor] { return compositor; };
    window.Show();
    ball_->Hide();
    ASSERT_TRUE(qt_testing::DrawChanges(window.Widget()));
    EXPECT_EQ(window.Widget().windowHandle()->mask().isEmpty(), compositor) << compositor;
    EXPECT_EQ(window.Widget().Shape().contains(QPoint(130, 30)), !compositor) << compositor;
    ball_->Show();
    ASSERT_TRUE(qt_testing::DrawChanges(window.Widget()));
    EXPECT_EQ(window.Widget().Shape().contains(QPoint(30, 30)), !compositor) << compositor;
  }
}

TEST_F(QtWindowTest, BarAnimatesOnlyWhileShownInAVisibleWindow) {
  auto* bar = scene::AddElement<scene::ProgressBar>(scene_.Root(), "bar", {0, 100, 151, 12});
  EXPECT_FALSE(window_->Widget().Animating());  // window not shown yet
  window_->Show();
  EXPECT_TRUE(window_->Widget().Animating());
  bar->Hide();
  ASSERT_TRUE(qt_testing::DrawChanges(window_->Widget()));
  EXPECT_FALSE(window_->Widget().Animating());
  bar->Show();
  ASSERT_TRUE(qt_testing::DrawChanges(window_->Widget()));
  EXPECT_TRUE(window_->Widget().Animating());
  window_->Hide();
  EXPECT_FALSE(window_->Widget().Animating());
}

TEST_F(QtWindowTest, PartOffTheScreenIsLeftOutButThePositionAndInputStayTheScenes) {
  const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
  // Like the resting ball: only the left 30 pixels of the box are on the screen.
  const int left = screen.right() + 1 - 30;
  window_->Move(left, 100);
  window_->Show();
  EXPECT_EQ(window_->Left(), left);
  EXPECT_EQ(window_->Width(), 200);
  EXPECT_EQ(window_->Widget().geometry(), QRect(left, 100, 30, 150));
  // Moving back in shows the rest of the scene, without drawing or input shifting.
  window_->Move(left - 170, 100);
  EXPECT_EQ(window_->Widget().geometry(), QRect(left - 170, 100, 200, 150));
  EXPECT_EQ(window_->Widget().SceneOrigin(), QPoint(0, 0));
  window_->Move(screen.left() - 100, 100);
  EXPECT_EQ(window_->Widget().geometry(), QRect(screen.left(), 100, 100, 150));
  EXPECT_EQ(window_->Widget().SceneOrigin(), QPoint(100, 0));
  // Widget point (30, 30) is scene point (130, 30): the button, which takes the press.
  Send(QEvent::MouseButtonPress, {30, 30}, {30, 130}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(button_presses_, 1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(window_->Widget().Shape().contains(QPoint(30, 30)));
  EXPECT_FALSE(window_->Widget().Shape().contains(QPoint(80, 120)));
  // Wholly off the screen, where another screen may lie: a window cannot be empty, so one
  // pixel stays on the screen's edge, showing nothing of the scene and taking no input.
  window_->Move(screen.right() + 51, 100);
  QCoreApplication::processEvents();
  EXPECT_EQ(window_->Left(), screen.right() + 51);
  EXPECT_EQ(window_->Widget().geometry(), QRect(screen.right(), 100, 1, 1));
  EXPECT_FALSE(window_->Widget().Shape().intersects(window_->Widget().rect()));
}

TEST(QtWindowSystemTest, ScreenAndCursorComeFromThePrimaryScreen) {
  qt_testing::EnsureGuiApp();
  QtWindowSystem windows;
  EXPECT_GT(windows.ScreenWidth(), 0);
  EXPECT_GT(windows.ScreenHeight(), 0);
  EXPECT_EQ(windows.DesktopRect(), (Rect{0, 0, windows.ScreenWidth(), windows.ScreenHeight()}));
}

}  // namespace
}  // namespace tavimora::qt
