#pragma once

#include <QMessageBox>
#include <QString>

namespace tavimora::qt {

// A message box that shows its text exactly as written. The texts come from error messages
// and from the update server, so nothing in them may format the box, load a picture or
// offer a link: the only address the program ever opens is the one the update check has
// checked, and only on the user's Yes.
void SetPlainText(QMessageBox& box, const QString& text);

}  // namespace tavimora::qt
