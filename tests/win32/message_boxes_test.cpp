// The error box and the update question, read and answered from another thread, as a user
// would read and answer them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/win32/message_box_error_display.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_user_prompt.h"
#include "win32/message_pump.h"
#include "win32/under_wine.h"

namespace tavimora::win32 {
namespace {

using testing_support::PumpMessagesUntil;
using testing_support::WaitForDialog;

// The text a message box shows: its static control's.
std::string BoxText(HWND box) {
  wchar_t text[512] = {};
  GetDlgItemTextW(box, 0xFFFF, text, static_cast<int>(std::size(text)));
  return WideToUtf8(text);
}

// The box waits for the user on its own: the caller goes on at once, as the update question
// leaves the interface thread, and only a process that ends after its box waits for it.
TEST(MessageBoxErrorDisplayTest, ShowsTheErrorOnTopAndTheCallerGoesOnAtOnce) {
  const std::string error = "注册表值 pos 的类型不对。\nDelete it and start again.";
  std::promise<std::string> shown;
  std::promise<void> caller_went_on;
  std::atomic<bool> closed_before_the_caller_went_on = false;
  std::thread user([&] {
    HWND box = WaitForDialog(L"Tavimora");
    if (box == nullptr) return shown.set_value("no box");
    // Wine's message boxes leave MB_TOPMOST out.
    const bool on_top =
        testing_support::UnderWine() || (GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    shown.set_value(BoxText(box) + (on_top ? "" : " (not on top)"));
    // A caller held up by the box never goes on: the user reads it and closes it at last.
    if (caller_went_on.get_future().wait_for(std::chrono::seconds(10)) !=
        std::future_status::ready) {
      closed_before_the_caller_went_on = true;
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  MessageBoxErrorDisplay errors;
  errors.ShowError(error);
  caller_went_on.set_value();
  errors.WaitUntilClosed();
  user.join();
  EXPECT_FALSE(closed_before_the_caller_went_on);
  EXPECT_EQ(shown.get_future().get(), error);
}

TEST(Win32UserPromptTest, QuestionOnAWorkerThreadLeavesTheInterfaceThreadRunning) {
  const std::string title = "发现新版本";
  for (const int button : {IDYES, IDNO}) {
    Win32UserPrompt prompt;
    auto answer =
        std::async(std::launch::async, [&] { return prompt.AskYesNo(title, "Download it now?"); });
    HWND box = nullptr;
    // The interface thread handles its messages all the while.
    ASSERT_TRUE(PumpMessagesUntil(
        [&] { return (box = FindWindowW(L"#32770", Utf8ToWide(title).c_str())); }));
    EXPECT_EQ(BoxText(box), "Download it now?");
    EXPECT_NE(GetDlgItem(box, IDYES), nullptr);
    EXPECT_NE(GetDlgItem(box, IDNO), nullptr);
    EXPECT_EQ(GetDlgItem(box, IDOK), nullptr);
    EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
    PostMessageW(box, WM_COMMAND, button, 0);
    EXPECT_EQ(answer.get(), button == IDYES);
  }
}

}  // namespace
}  // namespace tavimora::win32
