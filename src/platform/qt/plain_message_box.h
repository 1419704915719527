#pragma once

#include <QAbstractButton>
#include <QMessageBox>
#include <QString>
#include <functional>

namespace tavimora::qt {

// A message box that shows its text exactly as written. The texts come from error messages
// and from the update server, so nothing in them may format the box, load a picture or
// offer a link: the only address the program ever opens is the one the update check has
// checked, and only on the user's Yes.
void SetPlainText(QMessageBox& box, const QString& text);

// Shows `box` (made with new, without a parent) and returns at once. A message box is
// application modal from birth, which would freeze the ball, its panels and the tray; and a
// box that runs a loop of its own holds up whatever called it. This one blocks no window and
// no caller: the event loop goes on as ever while it waits. Once it is closed, `closed` gets the
// button clicked (nothing when it was closed otherwise), and the box frees itself.
void ShowWithoutWaiting(QMessageBox* box, std::function<void(QAbstractButton* clicked)> closed);

}  // namespace tavimora::qt
