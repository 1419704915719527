/*
 * Chooses Mutter's gamma backend only when its display configuration name is registered on the
 * session bus.
 */
#include "platform/qt/gnome_display_config.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "platform/qt/mutter_display_gamma.h"

namespace tavimora::qt {

std::unique_ptr<DisplayGamma> GnomeDisplayGamma(DebugOutput& debug) {
  QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
  // A failed registration query gives false here, so the result is nullptr.
  if (bus == nullptr ||
      !bus->isServiceRegistered(QStringLiteral("org.gnome.Mutter.DisplayConfig")).value()) {
    return nullptr;
  }
  return std::make_unique<MutterDisplayGamma>(debug);
}

}  // namespace tavimora::qt
