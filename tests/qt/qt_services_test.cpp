// Timers that never overlap, the tray icon's buttons, the fallback font and the exit.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFontDatabase>
#include <QTimer>
#include <cstdio>

#include "gui_test_app.h"
#include "platform/qt/font_resolution.h"
#include "platform/qt/qt_process.h"
#include "platform/qt/qt_timer_service.h"
#include "platform/qt/qt_tray_icon.h"
#include "platform/qt/qt_window_system.h"
#include "scene/compose.h"
#include "scene/scene.h"

namespace tavimora::qt {
namespace {

// Every test here makes timers, tray icons or windows, which are Qt objects, so each one first
// calls EnsureGuiApp.
class QtServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { qt_testing::EnsureGuiApp(); }
};

// The fast timer is due every 10 ms while the slow handler spends about 100 ms in its nested loop,
// so about ten fast ticks fall inside it; the test expects none of them to run there, and at least
// one fast tick to run at some point.
TEST_F(QtServicesTest, TickThatComesWhileAHandlerRunsIsSkipped) {
  QtTimerService timers;
  int fast_ticks_inside = 0, fast_ticks = 0;
  bool inside_slow = false, slow_done = false;
  std::unique_ptr<Timer> fast = timers.CreateTimer(10, true, [&] {
    ++fast_ticks;
    if (inside_slow) ++fast_ticks_inside;
  });
  std::unique_ptr<Timer> slow;
  slow = timers.CreateTimer(20, true, [&] {
    // Switched off first, so the slow handler runs once and its nested loop is not entered again.
    slow->SetEnabled(false);
    // A nested loop, as a message box runs one, long enough for several fast ticks.
    inside_slow = true;
    QEventLoop nested;
    QTimer::singleShot(100, &nested, &QEventLoop::quit);
    nested.exec();
    inside_slow = false;
    slow_done = true;
  });
  QEventLoop loop;
  QTimer::singleShot(10, [&] {
    const int before = fast_ticks;
    // Wait until the slow handler has run and a fast tick came after it.
    auto* poll = new QTimer(&loop);
    // `before` is captured by value because the outer lambda's locals are gone by the time the
    // poll fires; the poll is parented to `loop`, so it is deleted along with it.
    QObject::connect(poll, &QTimer::timeout, [&, before] {
      if (slow_done && fast_ticks > before) loop.quit();
    });
    poll->start(5);
  });
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // keeps a broken test from hanging
  loop.exec();
  EXPECT_TRUE(slow_done);
  // A tick that came while the slow handler ran must have been skipped, not run inside the nested
  // loop.
  EXPECT_EQ(fast_ticks_inside, 0);
  EXPECT_GT(fast_ticks, 0);
}

TEST_F(QtServicesTest, TimerReportsItsStateAndInterval) {
  QtTimerService timers;
  // Made with false, so the timer does not run until it is enabled.
  auto timer = timers.CreateTimer(2000, false, [] {});
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 2000);
  timer->SetEnabled(true);
  // Enabling twice must leave the timer simply enabled, with no second start and no error.
  timer->SetEnabled(true);
  EXPECT_TRUE(timer->Enabled());
  timer->SetEnabled(false);
  EXPECT_FALSE(timer->Enabled());
}

TEST_F(QtServicesTest, TrayActivationsMapToTheButtonPressed) {
  struct Case {
    QSystemTrayIcon::ActivationReason reason;
    std::optional<MouseButton> button;
  };
  const Case cases[] = {
      {QSystemTrayIcon::Trigger, MouseButton::Left},
      {QSystemTrayIcon::Context, MouseButton::Right},
      {QSystemTrayIcon::MiddleClick, MouseButton::Middle},
      {QSystemTrayIcon::DoubleClick, std::nullopt},
      {QSystemTrayIcon::Unknown, std::nullopt},
  };
  // A double click and an unknown reason map to no button; the reason is printed so that a failure
  // names its case.
  for (const Case& c : cases) EXPECT_EQ(QtTrayIcon::ButtonFor(c.reason), c.button) << c.reason;
}

TEST_F(QtServicesTest, TheTrayTooltipTakesTheProgramsText) {
  QtTrayIcon icon(QIcon(), "Tavimora");
  EXPECT_EQ(icon.Icon().toolTip(), QStringLiteral("Tavimora"));
  icon.SetTooltip("Tavimora · 日落 18:42 开始过滤");
  EXPECT_EQ(icon.Icon().toolTip(), QStringLiteral("Tavimora · 日落 18:42 开始过滤"));
}

TEST_F(QtServicesTest, AClickOnTheTrayNoticeIsReported) {
  QtTrayIcon tray(QIcon(), QStringLiteral("Tavimora"));
  int clicks = 0;
  tray.OnNoticeClicked = [&clicks] { ++clicks; };
  tray.ShowNotice("已放宽限制", "注销并重新登录后生效。");
  // The signal is emitted directly in place of a user's click on the shown notice.
  Q_EMIT tray.Icon().messageClicked();
  EXPECT_EQ(clicks, 1);
}

TEST_F(QtServicesTest, NoTrayIconWhereTheDesktopHasNoNotificationArea) {
  if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "this desktop has a tray";
  QtWindowSystem windows;
  EXPECT_EQ(windows.CreateTrayIcon("tray", "Tavimora"), nullptr);
}

TEST_F(QtServicesTest, MissingDesignedFontFallsBackToAnInstalledCjkFont) {
  // Whatever family is chosen must be installed and able to show Simplified Chinese.
  const QString family = ResolveFontFamily("微软雅黑");
  EXPECT_TRUE(QFontDatabase::families().contains(family, Qt::CaseInsensitive))
      << family.toStdString();
  EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese))
      << family.toStdString();
}

TEST_F(QtServicesTest, ExitEndsAtOnceWithTheStatusWhileQtObjectsLive) {
  // A forked child would share the parent's display connection; a fresh one runs instead.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child builds a running timer, a shown window and stdout text that was never flushed, then
  // calls Exit(3). The test passes only if it ends with status 3 while all of these are still
  // alive.
  EXPECT_EXIT(
      {
        QtTimerService timers;
        auto timer = timers.CreateTimer(10, true, [] {});
        scene::Scene scene(100, 100);
        scene::AddImage(scene.Root(), "ball", {0, 0, 60, 60}, {"ball", 155, 156});
        QtWindowSystem windows;
        auto window = windows.CreateWindow(scene, {"exit", 100, 100, true, false});
        window->Show();
        QCoreApplication::processEvents();
        std::fputs("unflushed", stdout);
        QtProcess().Exit(3);
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace tavimora::qt
