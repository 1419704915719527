#include "platform/qt/plain_message_box.h"

namespace tavimora::qt {

void SetPlainText(QMessageBox& box, const QString& text) {
  box.setTextFormat(Qt::PlainText);
  // Copying the text stays possible; following a link does not.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.setText(text);
}

}  // namespace tavimora::qt
