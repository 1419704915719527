#include "platform/qt/qt_error_display.h"

#include <QMessageBox>

#include "platform/qt/plain_message_box.h"

namespace tavimora::qt {

void QtErrorDisplay::ShowError(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Tavimora"), QString(), QMessageBox::Ok);
  SetPlainText(box, QString::fromStdString(text));
  // The main window stays on top of everything; the box must not open behind it.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

}  // namespace tavimora::qt
