#include "platform/win32/mutex_instance_guard.h"

#include <gtest/gtest.h>

#include <string>

#include "app/instance_names.h"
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
    return std::make_unique<MutexInstanceGuard>(InstanceIdentity{mutex_name_, kShowPanelMessage},
                                                window_title_);
  }

  // Starts the program a second time, as a user would, with `answer_wait` as its bound.
  HANDLE StartSecond(milliseconds answer_wait) {
    const HANDLE process =
        testing_support::StartChild(testing_support::HelperProgram(L"second_start"),
                                    L"\"" + Wide(mutex_name_) + L"\" \"" + Wide(window_title_) +
                                        L"\" " + std::to_wstring(answer_wait.count()));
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

  std::string mutex_name_ = UniqueName("mutex");
  std::string window_title_ = UniqueName("window");
  int requests_ = 0;
};

TEST_F(MutexInstanceGuardTest, OnlyOneIsFirstUntilItEnds) {
  auto first = MakeGuard();
  auto second = MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  EXPECT_FALSE(second->TryBecomeFirst());
  first.reset();
  second.reset();
  EXPECT_TRUE(MakeGuard()->TryBecomeFirst());
}

TEST_F(MutexInstanceGuardTest, ListeningWindowIsTheHiddenTopLevelWindowOtherCopiesLookFor) {
  auto guard = MakeGuard();
  ASSERT_TRUE(guard->TryBecomeFirst());
  guard->Listen([this] { ++requests_; });
  // A copy of the program looks the window up with the narrow calls, by title alone.
  const HWND found = FindWindowA(nullptr, window_title_.c_str());
  ASSERT_NE(found, nullptr);
  EXPECT_FALSE(IsWindowVisible(found));
  EXPECT_EQ(SendMessageA(found, kShowPanelMessage, 0, 0), 0);
  SendMessageA(found, kShowPanelMessage - 1, 0, 0);
  SendMessageA(found, kShowPanelMessage + 1, 0, 0);
  EXPECT_EQ(requests_, 1);
  guard.reset();
  EXPECT_EQ(FindWindowA(nullptr, window_title_.c_str()), nullptr);
}

TEST_F(MutexInstanceGuardTest, SecondStartSignalsTheFirstAndEndsWithZero) {
  auto guard = MakeGuard();
  ASSERT_TRUE(guard->TryBecomeFirst());
  guard->Listen([this] { ++requests_; });
  EXPECT_EQ(RunMessagesUntilEnd(StartSecond(MutexInstanceGuard::kDefaultAnswerWait)), 0u);
  EXPECT_EQ(requests_, 1);
}

TEST_F(MutexInstanceGuardTest, SecondStartBeforeTheFirstListensEndsAllTheSame) {
  auto guard = MakeGuard();
  ASSERT_TRUE(guard->TryBecomeFirst());
  EXPECT_EQ(RunMessagesUntilEnd(StartSecond(MutexInstanceGuard::kDefaultAnswerWait)), 0u);
  EXPECT_EQ(requests_, 0);
}

TEST_F(MutexInstanceGuardTest, StartWithoutAFirstInstanceIsTheFirst) {
  EXPECT_EQ(RunMessagesUntilEnd(StartSecond(MutexInstanceGuard::kDefaultAnswerWait)), 2u);
}

TEST_F(MutexInstanceGuardTest, FirstInstanceThatHangsInItsHandlerDoesNotHoldTheSecond) {
  auto guard = MakeGuard();
  ASSERT_TRUE(guard->TryBecomeFirst());
  HANDLE second = nullptr;
  bool second_ended_meanwhile = false;
  // The handler returns only once the second start has ended, or long after any bound.
  guard->Listen([&] {
    ++requests_;
    second_ended_meanwhile = WaitForSingleObject(second, kLongAfterAnyBound) == WAIT_OBJECT_0;
  });
  second = StartSecond(milliseconds(500));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(RunMessagesUntilEnd(second), 0u);
  EXPECT_EQ(requests_, 1);
  EXPECT_TRUE(second_ended_meanwhile) << "the second start waited for the hung handler";
}

}  // namespace
}  // namespace tavimora::win32
