#include "platform/qt/qt_tray_icon.h"

namespace tavimora::qt {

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
