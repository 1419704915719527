// Our windows on a real X server, where the foreground questions go to the X11 desktop; it
// runs when the tests are started on one (QT_QPA_PLATFORM=xcb tests/with-xvfb ...) and skips
// elsewhere.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include "gui_test_app.h"
#include "platform/linux/x11_desktop.h"
#include "platform/qt/qt_window.h"
#include "scene/compose.h"

namespace tavimora::qt {
namespace {

bool Mapped(QtWindow& window) {
  return window.Widget().windowHandle() && window.Widget().windowHandle()->isExposed();
}

TEST(QtWindowOnX11Test, EachWindowComesToTheForegroundAndIsReportedThere) {
  qt_testing::EnsureGuiApp();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs X";
  const auto desktop = linux_platform::X11Desktop::Connect();
  ASSERT_NE(desktop, nullptr);
  scene::Scene scene(120, 90);
  scene::AddImage(scene.Root(), "ball", {0, 0, 60, 60}, {"ball", 155, 156});
  QtWindow first(scene, WindowOptions{"first", 120, 90, true, false}, desktop.get());
  QtWindow second(scene, WindowOptions{"second", 120, 90, false, false}, desktop.get());
  first.Move(200, 100);
  second.Move(600, 400);
  for (QtWindow* window : {&first, &second}) {
    window->Show();
    ASSERT_TRUE(qt_testing::WaitFor([&] { return Mapped(*window); }));
  }

  for (auto [front, behind] : {std::pair{&first, &second}, std::pair{&second, &first}}) {
    front->BringToForeground();
    ASSERT_TRUE(qt_testing::WaitFor([&] { return front->IsForeground(); }));
    EXPECT_FALSE(behind->IsForeground());
    const auto foreground = desktop->Foreground();
    ASSERT_TRUE(foreground.has_value());
    EXPECT_EQ(foreground->rect.left, front->Left());
  }
}

}  // namespace
}  // namespace tavimora::qt
