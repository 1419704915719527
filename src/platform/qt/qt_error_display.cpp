#include "platform/qt/qt_error_display.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/qt/plain_message_box.h"

namespace tavimora::qt {

void QtErrorDisplay::ShowError(const std::string& text) {
  auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Tavimora"), QString(),
                              QMessageBox::Ok);
  SetPlainText(*box, QString::fromStdString(text));
  // The main window stays on top of everything; the box must not open behind it.
  box->setWindowFlag(Qt::WindowStaysOnTopHint);
  ++*open_boxes_;
  ShowWithoutWaiting(box, [open = open_boxes_](QAbstractButton*) { --*open; });
}

void QtErrorDisplay::WaitUntilClosed() {
  while (*open_boxes_ > 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace tavimora::qt
