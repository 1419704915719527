#include "platform/qt/primary_screen.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/linux/x11_desktop.h"

namespace tavimora::qt {

PrimaryScreen::PrimaryScreen(linux_platform::X11Desktop* desktop) {
  if (desktop && desktop->PrimaryBounds()) {
    x11_changes_ = desktop->NotifyPrimaryChanges([this] { changes_.Notify(); });
    if (x11_changes_) {
      x11_ = desktop;
      return;
    }
  }
  QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &context_, [this] {
    FollowQtPrimary();
    changes_.Notify();
  });
  FollowQtPrimary();
}

PrimaryScreen::~PrimaryScreen() = default;

QRect PrimaryScreen::Rect() const {
  if (x11_) {
    const tavimora::Rect r = x11_->PrimaryBounds().value_or(tavimora::Rect{});
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect();
}

std::unique_ptr<ChangeNotices> PrimaryScreen::NotifyChanges(std::function<void()> on_change) {
  return changes_.Add(std::move(on_change));
}

void PrimaryScreen::FollowQtPrimary() {
  QObject::disconnect(geometry_);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    geometry_ = QObject::connect(screen, &QScreen::geometryChanged, &context_,
                                 [this] { changes_.Notify(); });
  }
}

}  // namespace tavimora::qt
