/*
 * Reports the primary screen's rectangle and tells listeners when it changes. The X11 desktop
 * answers when it accepted a primary-change watch and has bounds; otherwise Qt's primary screen
 * answers. Both sources go through Follow, which notifies only when the rectangle differs from the
 * one told last.
 */
#include "platform/qt/primary_screen.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/linux/x11_desktop.h"

namespace tavimora::qt {

PrimaryScreen::PrimaryScreen(linux_platform::X11Desktop* desktop) {
  if (desktop) {
    x11_changes_ = desktop->NotifyPrimaryChanges([this] { Follow(); });
    if (x11_changes_) x11_ = desktop;
  }
  QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &context_, [this] {
    FollowQtPrimary();
    Follow();
  });
  FollowQtPrimary();
  told_ = Rect();
}

PrimaryScreen::~PrimaryScreen() = default;

QRect PrimaryScreen::Rect() const {
  if (const auto x11 = x11_ ? x11_->PrimaryBounds() : std::nullopt) {
    // Right and bottom are exclusive here and inclusive in QRect: left 0 and right 1920 give a
    // width of 1920.
    return QRect(QPoint(x11->left, x11->top), QPoint(x11->right - 1, x11->bottom - 1));
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect();
}

std::unique_ptr<ChangeNotices> PrimaryScreen::NotifyChanges(std::function<void()> on_change) {
  return changes_.Add(std::move(on_change));
}

void PrimaryScreen::FollowQtPrimary() {
  // Drops the geometry watch on the previous primary before watching the new one.
  QObject::disconnect(geometry_);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    geometry_ =
        QObject::connect(screen, &QScreen::geometryChanged, &context_, [this] { Follow(); });
  }
}

void PrimaryScreen::Follow() {
  const QRect now = Rect();
  if (now == told_) return;
  told_ = now;
  changes_.Notify();
}

}  // namespace tavimora::qt
