// Foreground questions against a real X server; they run when the tests are started on one
// (QT_QPA_PLATFORM=xcb tests/with-xvfb build/tests/tavimora_qt_tests) and skip elsewhere.
// The window manager's runs come after bare ones, so the bare ones also meet the stale
// properties an ended window manager leaves on the root.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QWindow>

#include "gui_test_app.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/x11_desktop.h"
#include "scene/compose.h"

namespace tavimora::qt {
namespace {

bool WaitFor(const std::function<bool()>& done) {
  QDeadlineTimer bound(5000);
  while (!done()) {
    if (bound.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  return true;
}

class X11DesktopTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    qt_testing::EnsureGuiApp();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      GTEST_SKIP() << "needs an X server";
    }
    desktop_ = X11Desktop::Connect();
    ASSERT_NE(desktop_, nullptr);
    if (GetParam()) {  // with a window manager
      const QString openbox = QStandardPaths::findExecutable("openbox");
      if (openbox.isEmpty()) GTEST_SKIP() << "openbox is not installed";
      wm_.start(openbox, {"--sm-disable"});
      ASSERT_TRUE(wm_.waitForStarted());
      QThread::msleep(500);
    }
    scene::AddImage(scene_.Root(), "ball", {0, 0, 60, 60}, {"ball", 155, 156});
    window_ = std::make_unique<QtWindow>(scene_, WindowOptions{"x11", 120, 90, true, false},
                                         desktop_.get());
    window_->Move(200, 100);
    window_->Show();
    ASSERT_TRUE(WaitFor([&] { return Mapped(*window_); }));
  }
  static bool Mapped(QtWindow& window) {
    return window.Widget().windowHandle() && window.Widget().windowHandle()->isExposed();
  }
  void TearDown() override {
    window_.reset();
    if (wm_.state() != QProcess::NotRunning) {
      wm_.terminate();
      wm_.waitForFinished(3000);
    }
  }

  std::unique_ptr<X11Desktop> desktop_;
  QProcess wm_;
  scene::Scene scene_{120, 90};
  std::unique_ptr<QtWindow> window_;
};

TEST_P(X11DesktopTest, OurWindowComesToTheForegroundAndIsReportedThere) {
  window_->BringToForeground();
  ASSERT_TRUE(WaitFor([&] { return window_->IsForeground(); }));
  const auto front = desktop_->Foreground();
  ASSERT_TRUE(front.has_value());
  EXPECT_FALSE(front->is_desktop);
  EXPECT_FALSE(front->class_name.empty());
  // The frame's rectangle holds our 120 x 90 client at (200, 100).
  EXPECT_LE(front->rect.left, 200);
  EXPECT_LE(front->rect.top, 100);
  EXPECT_GE(front->rect.right, 320);
  EXPECT_GE(front->rect.bottom, 190);
  EXPECT_FALSE(desktop_->HasCompositor());
}

TEST_P(X11DesktopTest, AnotherWindowInFrontIsNotOurs) {
  scene::Scene other_scene(50, 50);
  QtWindow other(other_scene, {"other", 50, 50, false, false}, desktop_.get());
  other.Move(600, 400);
  other.Show();
  ASSERT_TRUE(WaitFor([&] { return Mapped(other); }));
  other.BringToForeground();
  ASSERT_TRUE(WaitFor([&] { return other.IsForeground(); }));
  EXPECT_FALSE(window_->IsForeground());
  const auto front = desktop_->Foreground();
  ASSERT_TRUE(front.has_value());
  EXPECT_GE(front->rect.right, 650);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, X11DesktopTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param_info) {
                           return param_info.param ? "openbox" : "bare";
                         });

}  // namespace
}  // namespace tavimora::qt
