/*
 * Asks a yes/no question in a message box and opens addresses in the desktop's handler, from any
 * thread. The box is always built on the GUI thread, and its answer comes back through a shared
 * promise. On the GUI thread itself, AskYesNo turns the event loop until the answer is set; from
 * any other thread, it queues the box to the GUI thread and blocks on the future.
 */
#include "platform/qt/qt_user_prompt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QThread>
#include <QUrl>
#include <future>
#include <memory>

#include "platform/qt/plain_message_box.h"

namespace tavimora::qt {

bool QtUserPrompt::AskYesNo(const std::string& title, const std::string& text) {
  auto answer = std::make_shared<std::promise<bool>>();
  std::future<bool> future = answer->get_future();
  auto show = [answer, title, text] {
    auto* box = new QMessageBox(QMessageBox::NoIcon, QString::fromStdString(title), QString(),
                                QMessageBox::Yes | QMessageBox::No);
    SetPlainText(*box, QString::fromStdString(text));
    QAbstractButton* yes = box->button(QMessageBox::Yes);
    ShowWithoutWaiting(box, [answer, yes](QAbstractButton* clicked) {
      // A box closed without any button, where clicked is null, counts as No.
      answer->set_value(clicked != nullptr && clicked == yes);
    });
  };
  if (QThread::currentThread() == qApp->thread()) {
    show();
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  } else {
    QMetaObject::invokeMethod(qApp, show, Qt::QueuedConnection);
  }
  return future.get();
}

void QtUserPrompt::OpenUrl(const std::string& url) {
  // The address goes to the desktop's URL handler as one argument, never through a shell.
  QMetaObject::invokeMethod(
      qApp,
      [address = QUrl(QString::fromStdString(url), QUrl::StrictMode)] {
        QDesktopServices::openUrl(address);
      },
      Qt::QueuedConnection);
}

}  // namespace tavimora::qt
