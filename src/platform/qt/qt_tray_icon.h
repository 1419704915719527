#pragma once

#include <QSystemTrayIcon>
#include <memory>
#include <optional>
#include <string>

#include "platform/tray_icon.h"

namespace tavimora::qt {

// The tray picture's sides the icon carries: those panels ask for, from 16 x 16 up to HiDPI.
inline constexpr int kTrayIconSides[] = {16, 22, 24, 32, 48, 64};

// The notification-area icon: the tray picture, a tooltip and no menu. A press of the left,
// right or middle button is reported; the second press of a double click is not. Notices are
// the desktop's notifications (or Qt's balloon where there are none).
class QtTrayIcon : public TrayIcon {
 public:
  QtTrayIcon(const QIcon& icon, const QString& tooltip);

  void ShowNotice(const std::string& title, const std::string& text) override;

  // The button that an activation of the icon stands for; none for a double click.
  static std::optional<MouseButton> ButtonFor(QSystemTrayIcon::ActivationReason reason);

  QSystemTrayIcon& Icon() { return icon_; }

  void SetTooltip(const std::string& text) override {
    icon_.setToolTip(QString::fromStdString(text));
  }

 private:
  QSystemTrayIcon icon_;
};

// The icon showing `asset` at every side above, or nullptr where the desktop has no
// notification area.
std::unique_ptr<TrayIcon> MakeTrayIcon(const std::string& asset, const std::string& tooltip);

}  // namespace tavimora::qt
