/*
 * Builds the Qt window system over an optional X11 desktop and one shared PrimaryScreen. Every
 * window it creates gets the same desktop, primary screen and list of pointer moves over windows,
 * so all positions count from one corner. Rectangles and points from Qt or X11 are shifted by the
 * primary screen's top-left corner before they are returned. Pointer and front notices join the
 * desktop's own with those the windows or the primary screen raise; without a desktop they are not
 * offered.
 */
#include "platform/qt/qt_window_system.h"

#include <QCursor>
#include <QGuiApplication>

#include "platform/linux/x11_desktop.h"
#include "platform/qt/qt_tray_icon.h"
#include "platform/qt/qt_window.h"

namespace tavimora::qt {

namespace {

std::unique_ptr<linux_platform::X11Desktop> DesktopOn(linux_platform::X11Connection* x11) {
  // Only Qt's xcb platform draws on the X display that the connection reaches; under any other,
  // the desktop stays null and only Qt's answers count.
  if (x11 == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  return std::make_unique<linux_platform::X11Desktop>(*x11);
}

}  // namespace

QtWindowSystem::QtWindowSystem(linux_platform::X11Connection* x11)
    : desktop_(DesktopOn(x11)),
      primary_(desktop_.get()),
      screen_changes_(primary_.NotifyChanges([this] {
        if (OnScreenChanged) OnScreenChanged();
      })) {}

QtWindowSystem::~QtWindowSystem() = default;

std::unique_ptr<Window> QtWindowSystem::CreateWindow(scene::Scene& scene,
                                                     const WindowOptions& options) {
  return std::make_unique<QtWindow>(scene, options, desktop_.get(), &pointer_moves_over_windows_,
                                    &primary_);
}

int QtWindowSystem::ScreenWidth() {
  return primary_.Rect().width();
}

int QtWindowSystem::ScreenHeight() {
  return primary_.Rect().height();
}

Rect QtWindowSystem::DesktopRect() {
  // It starts at 0,0 because the desktop as seen here is the primary screen alone, in the
  // coordinates positions are given in.
  return {0, 0, ScreenWidth(), ScreenHeight()};
}

Point QtWindowSystem::CursorPos() {
  const QPoint p = QCursor::pos() - primary_.Rect().topLeft();
  return {p.x(), p.y()};
}

std::unique_ptr<ChangeNotices> QtWindowSystem::NotifyPointerMoves(std::function<void()> on_move) {
  if (!desktop_) return nullptr;
  auto anywhere = desktop_->NotifyPointerMoves(on_move);
  // The windows' own moves alone would miss the pointer everywhere else, so nothing is offered
  // when the desktop offers nothing.
  if (!anywhere) return nullptr;
  return std::make_unique<BothNotices>(std::move(anywhere),
                                       pointer_moves_over_windows_.Add(std::move(on_move)));
}

std::optional<ForegroundWindow> QtWindowSystem::Foreground() {
  if (!desktop_) return std::nullopt;
  auto foreground = desktop_->Foreground();
  if (foreground) {
    const QPoint origin = primary_.Rect().topLeft();
    Rect& r = foreground->rect;
    // A window at desktop x 1920 with the primary screen's corner at 1920 comes out at 0.
    r = {r.left - origin.x(), r.top - origin.y(), r.right - origin.x(), r.bottom - origin.y()};
  }
  return foreground;
}

std::unique_ptr<ChangeNotices> QtWindowSystem::NotifyFrontChanges(std::function<void()> on_change) {
  if (!desktop_) return nullptr;
  auto front = desktop_->NotifyFrontChanges(on_change);
  if (!front) return nullptr;
  // The primary screen tells of itself through RandR, or Qt's screens without it.
  return std::make_unique<BothNotices>(std::move(front),
                                       primary_.NotifyChanges(std::move(on_change)));
}

std::unique_ptr<TrayIcon> QtWindowSystem::CreateTrayIcon(const std::string& asset,
                                                         const std::string& tooltip) {
  return MakeTrayIcon(asset, tooltip);
}

}  // namespace tavimora::qt
