#pragma once

#include <memory>

#include "platform/debug_output.h"
#include "platform/layer_shell/layer_shell_desktop.h"
#include "platform/window.h"

namespace tavimora::layer_shell {

// The windows as surfaces of a Wayland compositor's overlay layer, where it offers wlroots'
// layer shell (the wlroots compositors, KDE Plasma): a toplevel window there cannot choose its
// place, and an X11 window through Xwayland is put where the compositor likes. The tray icon
// and the message boxes stay with Qt. Positions count from the output's top-left corner.
class LayerShellWindowSystem : public WindowSystem {
 public:
  explicit LayerShellWindowSystem(std::unique_ptr<LayerShellDesktop> desktop);
  ~LayerShellWindowSystem() override;

  std::unique_ptr<Window> CreateWindow(scene::Scene& scene, const WindowOptions& options) override;
  int ScreenWidth() override { return desktop_->OutputWidth(); }
  int ScreenHeight() override { return desktop_->OutputHeight(); }
  Rect DesktopRect() override { return {0, 0, ScreenWidth(), ScreenHeight()}; }
  // Away from every window while the pointer is over none of the program's surfaces: the
  // compositor tells no client where else it is.
  Point CursorPos() override;
  std::unique_ptr<ChangeNotices> NotifyPointerMoves(std::function<void()> on_move) override;
  // The active window, from wlroots' foreign toplevel management: the whole output when it is
  // full-screen there, else no area at all (the compositor tells no window's place). nullopt
  // when no window is active or the compositor tells of none.
  std::optional<ForegroundWindow> Foreground() override;
  std::unique_ptr<ChangeNotices> NotifyFrontChanges(std::function<void()> on_change) override;
  std::unique_ptr<TrayIcon> CreateTrayIcon(const std::string& asset,
                                           const std::string& tooltip) override;

  static constexpr Point kPointerElsewhere{-32768, -32768};

 private:
  std::unique_ptr<LayerShellDesktop> desktop_;
  std::unique_ptr<ChangeNotices> screen_changes_;
};

// The layer-shell windows when this is a Wayland session whose compositor offers them;
// nullptr otherwise.
std::unique_ptr<WindowSystem> WindowsOnCompositorLayers(linux_platform::WatchReadable watch,
                                                        DebugOutput& debug);

}  // namespace tavimora::layer_shell
