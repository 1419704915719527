// The error box and the update question show their texts as written: a text from an error or
// from the update server can neither format the box nor offer a link that a click would open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "gui_test_app.h"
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
      {"error box", [&] { errors.ShowError(text); }},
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

}  // namespace
}  // namespace tavimora::qt
