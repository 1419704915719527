/*
 * Builds the system tray icon from the packaged artwork and turns its activations into
 * mouse-button presses and clicks on its notices into a callback. MakeTrayIcon gives nothing when
 * the desktop has no tray; otherwise the icon is shown as soon as it is constructed.
 */
#include "platform/qt/qt_tray_icon.h"

#include <QIcon>

#include "platform/qt/picture_cache.h"

namespace tavimora::qt {

namespace {

QIcon TrayIconPicture(const std::string& asset) {
  // This cache lives only for the call; each side is loaded once and copied into the icon as a
  // pixmap.
  PictureCache pictures;
  QIcon icon;
  for (int side : kTrayIconSides) {
    const QImage& image = pictures.Get(QString::fromStdString(asset), QSize(side, side));
    // Sides whose picture is missing are left out, so the icon can end up with no pixmaps.
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace

std::unique_ptr<TrayIcon> MakeTrayIcon(const std::string& asset, const std::string& tooltip) {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return nullptr;
  return std::make_unique<QtTrayIcon>(TrayIconPicture(asset), QString::fromStdString(tooltip));
}

std::optional<MouseButton> QtTrayIcon::ButtonFor(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return MouseButton::Left;
    case QSystemTrayIcon::Context:
      return MouseButton::Right;
    case QSystemTrayIcon::MiddleClick:
      return MouseButton::Middle;
    default:
      return std::nullopt;  // a double click's second press, or unknown
  }
}

QtTrayIcon::QtTrayIcon(const QIcon& icon, const QString& tooltip) : icon_(icon) {
  icon_.setToolTip(tooltip);
  QObject::connect(&icon_, &QSystemTrayIcon::activated,
                   [this](QSystemTrayIcon::ActivationReason reason) {
                     const auto button = ButtonFor(reason);
                     // Activations without a button, and presses while no handler is set, are
                     // dropped.
                     if (button && OnMouseDown) OnMouseDown(*button);
                   });
  QObject::connect(&icon_, &QSystemTrayIcon::messageClicked, [this] {
    if (OnNoticeClicked) OnNoticeClicked();
  });
  icon_.show();
}

void QtTrayIcon::ShowNotice(const std::string& title, const std::string& text) {
  icon_.showMessage(QString::fromStdString(title), QString::fromStdString(text));
}

}  // namespace tavimora::qt
