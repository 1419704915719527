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
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A message box is application modal from birth, which would freeze the ball, its panels
    // and the tray while the question waits; this one blocks no window of the program.
    box->setWindowModality(Qt::NonModal);
    QObject::connect(box, &QMessageBox::finished, box, [answer, box](int) {
      answer->set_value(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    box->show();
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
