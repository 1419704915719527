// The error box and the update question show their texts as written: a text from an error or
// from the update server can neither format the box nor offer a link that a click would open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <future>
#include <string>

#include "gui_test_app.h"
#include "online/box_text.h"
#include "platform/qt/qt_error_display.h"
#include "platform/qt/qt_user_prompt.h"

namespace tavimora::qt {
namespace {

QMessageBox* ShownBox() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box && box->isVisible()) return box;
  }
  return nullptr;
}

TEST(MessageBoxes, ShowTheirTextAsWrittenAndOpenNothing) {
  qt_testing::EnsureGuiApp();
  const std::string text =
      "<h1>2.1</h1><img src=\"file:///etc/hostname\">"
      "<a href=\"file:///etc/passwd\">notes</a> <a href=\"javascript:alert(1)\">more</a>";
  QtErrorDisplay errors;
  QtUserPrompt prompt;
  struct Case {
    const char* name;
    std::function<void()> open;  // returns once the box is closed
  };
  const Case cases[] = {
      {"error box",
       [&] {
         errors.ShowError(text);
         errors.WaitUntilClosed();
       }},
      {"update question", [&] { EXPECT_FALSE(prompt.AskYesNo("Tavimora", text)); }},
  };
  for (const Case& c : cases) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      QMessageBox* box = ShownBox();
      ASSERT_NE(box, nullptr) << c.name;
      seen = true;
      const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      ASSERT_NE(label, nullptr) << c.name;
      EXPECT_EQ(label->text().toStdString(), text) << c.name;
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << c.name;
      EXPECT_FALSE(label->textInteractionFlags() &
                   (Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard))
          << c.name;
      box->reject();
    });
    c.open();
    EXPECT_TRUE(seen) << c.name;
  }
}

std::string Repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// The update question waits on the update check's thread while the ball, its panels and the
// tray go on: no window of the program is blocked by it, and a description of 900 KB, as the
// update check cuts it, makes a box that fits the screen.
TEST(MessageBoxes, UpdateQuestionBlocksNoWindowAndFitsTheScreen) {
  qt_testing::EnsureGuiApp();
  QWidget ball;  // stands for the program's own windows
  ball.resize(60, 60);
  ball.show();
  const struct {
    const char* name;
    std::string description;
  } cases[] = {
      {"Chinese", Repeated("新版本修复了若干问题。", 90 * 1024 / 3)},
      {"words", Repeated("fixes ", 150 * 1024)},
      {"lines", Repeated("- fix\n", 150 * 1024)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QtUserPrompt prompt;
    auto answer = std::async(
        std::launch::async, [&] { return prompt.AskYesNo("版本更新", TextForBox(c.description)); });
    ASSERT_TRUE(qt_testing::WaitFor([] { return ShownBox() != nullptr; }));
    QMessageBox* box = ShownBox();
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(ball.isEnabled());
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_LE(box->height(), screen.height()) << box->width() << " x " << box->height();
    EXPECT_LE(box->width(), screen.width()) << box->width() << " x " << box->height();
    box->reject();
    ASSERT_TRUE(qt_testing::WaitFor(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_FALSE(answer.get());
  }
}

// The error box waits for the user on its own, as the update question does: the caller goes on
// before any event has run, no window of the program is blocked, and only a process that ends
// after its box waits for it to be closed.
TEST(MessageBoxes, ErrorBoxHoldsUpNoCallerAndBlocksNoWindow) {
  qt_testing::EnsureGuiApp();
  QWidget ball;  // stands for the program's own windows
  ball.resize(60, 60);
  ball.show();
  QtErrorDisplay errors;
  // The user closes the box at the first event; a box that runs a loop of its own lets that
  // event run before its caller goes on.
  bool closed = false;
  QTimer::singleShot(0, [&] {
    closed = true;
    if (QMessageBox* box = ShownBox()) box->accept();
  });
  errors.ShowError("Could not save the settings");
  EXPECT_FALSE(closed) << "the caller waited for the box";
  QMessageBox* box = ShownBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(ball.isEnabled());
  errors.WaitUntilClosed();
  EXPECT_TRUE(closed);
  EXPECT_EQ(ShownBox(), nullptr);
}

}  // namespace
}  // namespace tavimora::qt
