/*
 * Makes a message box show its text verbatim, and shows a box without blocking, then passes back
 * the clicked button once the box closes.
 */
#include "platform/qt/plain_message_box.h"

#include <utility>

namespace tavimora::qt {

void SetPlainText(QMessageBox& box, const QString& text) {
  box.setTextFormat(Qt::PlainText);
  // Copying the text stays possible; following a link does not.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.setText(text);
}

void ShowWithoutWaiting(QMessageBox* box, std::function<void(QAbstractButton* clicked)> closed) {
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Replaces the application modality a QMessageBox starts with.
  box->setWindowModality(Qt::NonModal);
  QObject::connect(box, &QMessageBox::finished, box,
                   [box, closed = std::move(closed)](int) { closed(box->clickedButton()); });
  box->show();
}

}  // namespace tavimora::qt
