#include "platform/qt/primary_screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace tavimora::qt {

QRect PrimaryScreenRect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect();
}

PrimaryScreenWatch::PrimaryScreenWatch(std::function<void()> changed)
    : changed_(std::move(changed)) {
  QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &context_, [this] {
    Follow();
    changed_();
  });
  Follow();
}

void PrimaryScreenWatch::Follow() {
  QObject::disconnect(geometry_);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    geometry_ =
        QObject::connect(screen, &QScreen::geometryChanged, &context_, [this] { changed_(); });
  }
}

}  // namespace tavimora::qt
