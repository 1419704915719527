/*
 * Adapts a LayerShellDesktop to the WindowSystem interface. The window system owns the desktop,
 * gives each window it creates a reference to it, and passes the desktop's pointer-move and
 * front-window notices straight to callers. Output changes reach OnScreenChanged through a
 * subscription taken once in the constructor. Screen size and the desktop rectangle are read from
 * the desktop on every call, so they follow the current output. Tray icons come from Qt.
 * WindowsOnCompositorLayers builds one only in a Wayland session whose compositor connection
 * succeeds.
 */
#include "platform/layer_shell/layer_shell_window_system.h"

#include "platform/layer_shell/layer_shell_window.h"
#include "platform/linux/session_type.h"
#include "platform/qt/qt_tray_icon.h"
#include "platform/wayland/wayland_compositor.h"

namespace tavimora::layer_shell {

// desktop_ is declared before screen_changes_, so it is already set when Add is called on it. The
// subscription lives as long as this object, and the callback checks OnScreenChanged because it
// may be unset.
LayerShellWindowSystem::LayerShellWindowSystem(std::unique_ptr<LayerShellDesktop> desktop)
    : desktop_(std::move(desktop)), screen_changes_(desktop_->OutputChanges().Add([this] {
        if (OnScreenChanged) OnScreenChanged();
      })) {}

LayerShellWindowSystem::~LayerShellWindowSystem() = default;

std::unique_ptr<Window> LayerShellWindowSystem::CreateWindow(scene::Scene& scene,
                                                             const WindowOptions& options) {
  return std::make_unique<LayerShellWindow>(scene, options, *desktop_);
}

Point LayerShellWindowSystem::CursorPos() {
  // With no pointer position known, (-32768, -32768) lies far off any output, since positions
  // count from its top-left corner.
  return desktop_->Pointer().value_or(kPointerElsewhere);
}

std::unique_ptr<ChangeNotices> LayerShellWindowSystem::NotifyPointerMoves(
    std::function<void()> on_move) {
  return desktop_->PointerMoves().Add(std::move(on_move));
}

std::optional<ForegroundWindow> LayerShellWindowSystem::Foreground() {
  const FrontToplevel* front = desktop_->Front();
  if (!front || !front->AnyActive()) return std::nullopt;
  ForegroundWindow window;
  // Otherwise rect keeps its default, as the compositor gives no window's place.
  if (front->ActiveFillsOutput()) window.rect = DesktopRect();
  return window;
}

std::unique_ptr<ChangeNotices> LayerShellWindowSystem::NotifyFrontChanges(
    std::function<void()> on_change) {
  return desktop_->FrontChanges().Add(std::move(on_change));
}

std::unique_ptr<TrayIcon> LayerShellWindowSystem::CreateTrayIcon(const std::string& asset,
                                                                 const std::string& tooltip) {
  return qt::MakeTrayIcon(asset, tooltip);
}

std::unique_ptr<WindowSystem> WindowsOnCompositorLayers(linux_platform::WatchReadable watch,
                                                        DebugOutput& debug) {
  // Returns nullptr both outside Wayland and when the compositor cannot be reached or lacks what
  // Connect needs.
  if (!linux_platform::IsWaylandSession()) return nullptr;
  auto desktop =
      LayerShellDesktop::Connect(wayland_platform::ConnectToCompositor(), std::move(watch), debug);
  if (!desktop) return nullptr;
  return std::make_unique<LayerShellWindowSystem>(std::move(desktop));
}

}  // namespace tavimora::layer_shell
