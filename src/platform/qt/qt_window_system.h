#pragma once

#include <memory>

#include "platform/qt/primary_screen.h"
#include "platform/window.h"

namespace tavimora::linux_platform {
class X11Connection;
class X11Desktop;
}  // namespace tavimora::linux_platform

namespace tavimora::qt {

// Windows, screen, cursor, foreground and tray icon of a Qt desktop. Needs a QApplication.
// Positions are taken from the primary screen's top-left corner, wherever the desktop puts it.
// On X11, the questions Qt does not answer (what is in front, the pointer's moves anywhere,
// RandR's primary screen) go to the platform's connection `x11`, which must outlive the window
// system; without it, Qt's answers alone count.
class QtWindowSystem : public WindowSystem {
 public:
  explicit QtWindowSystem(linux_platform::X11Connection* x11 = nullptr);
  ~QtWindowSystem() override;

  std::unique_ptr<Window> CreateWindow(scene::Scene& scene, const WindowOptions& options) override;
  int ScreenWidth() override;
  int ScreenHeight() override;
  Rect DesktopRect() override;
  Point CursorPos() override;
  std::unique_ptr<ChangeNotices> NotifyPointerMoves(std::function<void()> on_move) override;
  std::optional<ForegroundWindow> Foreground() override;
  std::unique_ptr<ChangeNotices> NotifyFrontChanges(std::function<void()> on_change) override;
  std::unique_ptr<TrayIcon> CreateTrayIcon(const std::string& asset,
                                           const std::string& tooltip) override;

 private:
  std::unique_ptr<linux_platform::X11Desktop> desktop_;  // null without an X display
  // The pointer's moves that the windows see themselves; the desktop tells of the others.
  NoticeList pointer_moves_over_windows_;
  PrimaryScreen primary_;
  std::unique_ptr<ChangeNotices> screen_changes_;
};

}  // namespace tavimora::qt
