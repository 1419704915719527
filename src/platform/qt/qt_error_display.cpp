#include "platform/qt/qt_error_display.h"

#include <QMessageBox>

namespace tavimora::qt {

void QtErrorDisplay::ShowError(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Tavimora"), QString::fromStdString(text),
                  QMessageBox::Ok);
  // The main window stays on top of everything; the box must not open behind it.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

}  // namespace tavimora::qt
