#include "platform/win32/mutex_instance_guard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/instance_names.h"
#include "platform/win32/copy_data_request.h"
#include "platform/win32/main_window_messages.h"
#include "platform/win32/message_window.h"
#include "platform/win32/wide_text.h"
#include "win32/child_process.h"

namespace tavimora::win32 {
namespace {

using std::chrono::milliseconds;

constexpr DWORD kLongAfterAnyBound = 60000;

// Names of this test's own, so that nothing else on the machine answers or interferes.
std::string UniqueName(const char* kind) {
  static int count = 0;
  return "tavimora-test-" + std::string(kind) + "-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(++count);
}

class MutexInstanceGuardTest : public testing::Test {
 protected:
  std::unique_ptr<MutexInstanceGuard> MakeGuard() {
    return std::make_unique<MutexInstanceGuard>(
        InstanceIdentity{mutex_name_, kShowPanelMessage, kShowPanelRequest}, window_title_, debug_);
  }

  // Starts the program a second time, as a user would, with `answer_wait` as its bound.
  // With `request`, the start hands that line to the first instance instead.
  HANDLE StartSecond(milliseconds answer_wait, const std::string& request = {}) {
    const HANDLE process =
        testing_support::StartChild(testing_support::HelperProgram(L"second_start"),
                                    L"\"" + Wide(mutex_name_) + L"\" \"" + Wide(window_title_) +
                                        L"\" " + std::to_wstring(answer_wait.count()) +
                                        (request.empty() ? L"" : L" \"" + Wide(request) + L"\""));
    if (process == nullptr) ADD_FAILURE() << "could not start the second instance";
    return process;
  }

  // Runs this thread's message loop, as the first instance does, until the second start has
  // ended; its exit status.
  static DWORD RunMessagesUntilEnd(HANDLE process) {
    if (process == nullptr) return 99;
    for (;;) {
      const DWORD woken =
          MsgWaitForMultipleObjects(1, &process, FALSE, kLongAfterAnyBound, QS_ALLINPUT);
      if (woken == WAIT_OBJECT_0) break;
      if (woken != WAIT_OBJECT_0 + 1) {
        ADD_FAILURE() << "the second start did not end";
        TerminateProcess(process, 99);
        break;
      }
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    DWORD status = 99;
    GetExitCodeProcess(process, &status);
    CloseHandle(process);
    return status;
  }

  static std::wstring Wide(const std::string& text) { return {text.begin(), text.end()}; }

  // A top-level window with the main window's title whose messages go through the program's
  // hook, as the scene window's procedure hands them on.
  struct MainWindow {
    MainWindow(MutexInstanceGuard& guard, std::function<void()> quit)
        : hook(MainWindowMessages(guard, std::move(quit))),
          window(MessageWindow::Kind::kTopLevel,
                 [this](UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
                   const auto handled = hook(window.Handle(), message, wparam, lparam);
                   if (handled) result = *handled;
                   return handled.has_value();
                 }) {
      SetWindowTextW(window.Handle(), Utf8ToWide(guard.MainWindowTitle()).c_str());
    }
    MessageHook hook;
    MessageWindow window;
  };

  struct : DebugOutput {
    void Write(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
  } debug_;
  std::string mutex_name_ = UniqueName("mutex");
  std::string window_title_ = UniqueName("window");
  // What the first heard of later starts, each line answered with "ok".
  std::vector<std::string> heard_;
  std::function<std::string(std::string_view)> hear_ = [this](std::string_view line) {
    heard_.emplace_back(line);
    return std::string("ok\n");
  };
  int quits_ = 0;
};

TEST_F(MutexInstanceGuardTest, MainWindowAnswersRequestsAndQuitsWhenAskedToClose) {
  auto guard = MakeGuard();
  ASSERT_TRUE(guard->TryBecomeFirst());
  MainWindow main_window(*guard, [this] { ++quits_; });
  // A copy of the program looks the window up with the narrow calls, by title alone.
  const HWND found = FindWindowW(nullptr, Utf8ToWide(window_title_).c_str());
  ASSERT_EQ(found, main_window.window.Handle());
  EXPECT_EQ(SendMessageW(found, kShowPanelMessage, 0, 0), 0);
  EXPECT_TRUE(heard_.empty()) << "a request before the guard listens";
  guard->Listen(hear_);

  const struct {
    UINT message;
    WPARAM wparam;
    LRESULT result;
    int requests, quits;
  } cases[] = {
      {kShowPanelMessage, 0, 0, 1, 0},
      {kShowPanelMessage - 1, 0, 0, 0, 0},
      {kShowPanelMessage + 1, 0, 0, 0, 0},
      {WM_CLOSE, 0, 0, 0, 1},
      // Agreeing to the end of the session ends nothing yet; the end itself does.
      {WM_QUERYENDSESSION, 0, TRUE, 0, 0},
      {WM_ENDSESSION, FALSE, 0, 0, 0},
      {WM_ENDSESSION, TRUE, 0, 0, 1},
  };
  for (const auto& c : cases) {
    heard_.clear();
    quits_ = 0;
    EXPECT_EQ(SendMessageW(found, c.message, c.wparam, 0), c.result) << "message " << c.message;
    // An earlier copy's message for the panel is heard as the show request.
    EXPECT_EQ(heard_, std::vector<std::string>(c.requests, "show")) << "message " << c.message;
    EXPECT_EQ(quits_, c.quits) << "message " << c.message;
  }
  EXPECT_TRUE(IsWindow(found)) << "closing the window is the program's to do";
}

TEST_F(MutexInstanceGuardTest, OtherWindowsOfTheProgramKeepTheirOwnHandling) {
  auto guard = MakeGuard();
  ASSERT_TRUE(guard->TryBecomeFirst());
  guard->Listen(hear_);
  const MessageHook hook = MainWindowMessages(*guard, [this] { ++quits_; });
  MessageWindow level_display(MessageWindow::Kind::kTopLevel,
                              [](UINT, WPARAM, LPARAM, LRESULT&) { return false; });
  SetWindowTextW(level_display.Handle(), L"Form2");
  for (const UINT message : {UINT{WM_CLOSE}, UINT{WM_ENDSESSION}, UINT{kShowPanelMessage}})
    EXPECT_FALSE(hook(level_display.Handle(), message, TRUE, 0)) << "message " << message;
  EXPECT_TRUE(heard_.empty());
  EXPECT_EQ(quits_, 0);
}

// Unchecked, a copy could run beside another one and dim the screen twice: a mutex that
// cannot be made (its name taken by another kind of object) ends the start, which says why.
TEST_F(MutexInstanceGuardTest, AMutexThatCannotBeMadeEndsTheStartAndSaysWhy) {
  const KernelHandle other(CreateEventW(nullptr, FALSE, FALSE, Wide(mutex_name_).c_str()));
  ASSERT_TRUE(other);
  EXPECT_FALSE(MakeGuard()->TryBecomeFirst());
  EXPECT_EQ(debug_.lines, std::vector<std::string>{
                              "Could not create the single-instance mutex, so this copy ends."});
}

TEST_F(MutexInstanceGuardTest, SecondStartSignalsTheFirstAndEndsWithZero) {
  auto guard = MakeGuard();
  ASSERT_TRUE(guard->TryBecomeFirst());
  MainWindow main_window(*guard, [this] { ++quits_; });
  guard->Listen(hear_);
  EXPECT_EQ(RunMessagesUntilEnd(StartSecond(MutexInstanceGuard::kDefaultAnswerWait)), 0u);
  EXPECT_EQ(heard_, std::vector<std::string>{"show"});
}

TEST_F(MutexInstanceGuardTest, SecondStartBeforeTheFirstHasItsWindowEndsAllTheSame) {
  auto guard = MakeGuard();
  ASSERT_TRUE(guard->TryBecomeFirst());
  EXPECT_EQ(RunMessagesUntilEnd(StartSecond(MutexInstanceGuard::kDefaultAnswerWait)), 0u);
  EXPECT_TRUE(heard_.empty());
}

TEST_F(MutexInstanceGuardTest, StartWithoutAFirstInstanceIsTheFirst) {
  EXPECT_EQ(RunMessagesUntilEnd(StartSecond(MutexInstanceGuard::kDefaultAnswerWait)), 2u);
}

TEST_F(MutexInstanceGuardTest, FirstInstanceThatHangsInItsHandlerDoesNotHoldTheSecond) {
  auto guard = MakeGuard();
  ASSERT_TRUE(guard->TryBecomeFirst());
  MainWindow main_window(*guard, [this] { ++quits_; });
  HANDLE second = nullptr;
  bool second_ended_meanwhile = false;
  // The handler returns only once the second start has ended, or long after any bound.
  int requests = 0;
  guard->Listen([&](std::string_view) {
    ++requests;
    second_ended_meanwhile = WaitForSingleObject(second, kLongAfterAnyBound) == WAIT_OBJECT_0;
    return std::string("ok\n");
  });
  second = StartSecond(milliseconds(500));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(RunMessagesUntilEnd(second), 0u);
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(second_ended_meanwhile) << "the second start waited for the hung handler";
}

// The first instance answers each request line with "ok" and the line itself.
TEST_F(MutexInstanceGuardTest, RequestLinesGetTheFirstInstancesAnswer) {
  auto first = MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  MainWindow main_window(*first, [this] { ++quits_; });
  auto second = MakeGuard();
  ASSERT_FALSE(second->TryBecomeFirst());
  EXPECT_NE(second->SendRequest("status").fate, RequestReply::Fate::kAnswered)
      << "answered before the guard listens";

  std::vector<std::string> heard;
  first->Listen([&heard](std::string_view line) {
    heard.emplace_back(line);
    return "ok\n" + std::string(line);
  });
  const struct {
    std::string line;
    std::optional<std::string> answer;
  } cases[] = {
      {"level 60", "ok\nlevel 60"},
      {"status", "ok\nstatus"},
      // The grammar is the program's: whatever fits the size reaches it.
      {"nonsense", "ok\nnonsense"},
      {std::string(kMaxRequestBytes, 'x'), "ok\n" + std::string(kMaxRequestBytes, 'x')},
      // Longer than any request: refused unread, with no answer.
      {std::string(kMaxRequestBytes + 1, 'x'), std::nullopt},
  };
  for (const auto& c : cases) {
    heard.clear();
    const RequestReply reply = second->SendRequest(c.line);
    EXPECT_EQ(
        reply.fate == RequestReply::Fate::kAnswered ? std::optional(reply.answer) : std::nullopt,
        c.answer)
        << c.line;
    EXPECT_EQ(heard.size(), c.answer ? 1u : 0u) << c.line;
  }
}

TEST_F(MutexInstanceGuardTest, OtherCopyDataGoesOnToTheWindowsOwnHandling) {
  auto guard = MakeGuard();
  ASSERT_TRUE(guard->TryBecomeFirst());
  int heard = 0;
  guard->Listen([&heard](std::string_view) {
    ++heard;
    return std::string("ok\n");
  });
  MessageWindow sender(MessageWindow::Kind::kMessageOnly,
                       [](UINT, WPARAM, LPARAM, LRESULT&) { return false; });
  char text[] = "status";
  COPYDATASTRUCT other{0x1234, sizeof text - 1, text};
  EXPECT_FALSE(guard->AnswerCopyData(sender.Handle(), reinterpret_cast<WPARAM>(sender.Handle()),
                                     reinterpret_cast<LPARAM>(&other)));
  EXPECT_EQ(heard, 0);
}

TEST_F(MutexInstanceGuardTest, OnlyWindowsOfThisSessionMaySendRequests) {
  MessageWindow own(MessageWindow::Kind::kMessageOnly,
                    [](UINT, WPARAM, LPARAM, LRESULT&) { return false; });
  EXPECT_TRUE(InThisSession(own.Handle()));
  EXPECT_FALSE(InThisSession(nullptr));
  const HWND gone = [] {
    MessageWindow window(MessageWindow::Kind::kMessageOnly,
                         [](UINT, WPARAM, LPARAM, LRESULT&) { return false; });
    return window.Handle();
  }();
  EXPECT_FALSE(InThisSession(gone));
}

TEST_F(MutexInstanceGuardTest, ARequestFromAnotherProcessIsAnswered) {
  auto guard = MakeGuard();
  ASSERT_TRUE(guard->TryBecomeFirst());
  MainWindow main_window(*guard, [this] { ++quits_; });
  std::vector<std::string> heard;
  guard->Listen([&heard](std::string_view line) {
    heard.emplace_back(line);
    return "ok\n" + std::string(line);
  });
  EXPECT_EQ(RunMessagesUntilEnd(StartSecond(MutexInstanceGuard::kDefaultAnswerWait, "level 60")),
            0u);
  EXPECT_EQ(heard, std::vector<std::string>{"level 60"});
}

TEST_F(MutexInstanceGuardTest, ARequestWithoutAFirstWindowEndsWithoutAnswer) {
  auto guard = MakeGuard();
  ASSERT_TRUE(guard->TryBecomeFirst());
  EXPECT_EQ(RunMessagesUntilEnd(StartSecond(MutexInstanceGuard::kDefaultAnswerWait, "status")), 3u);
}

}  // namespace
}  // namespace tavimora::win32
