#include "platform/win32/elevated_gamma_range.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "platform/win32/thread_worker.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_timer_service.h"
#include "win32/message_pump.h"
#include "win32/under_wine.h"

namespace tavimora::win32 {
namespace {

using Outcome = GammaRange::Outcome;
using testing_support::PumpMessagesUntil;

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH] = {};
  GetSystemDirectoryW(folder, MAX_PATH);
  return folder;
}

// Keeps each job for the test to run when and where it likes.
class HeldWorker : public Worker {
 public:
  void Start(std::function<void()> job) override { jobs.push_back(std::move(job)); }
  void RunAll() {
    for (const auto& job : std::exchange(jobs, {})) job();
  }
  std::vector<std::function<void()>> jobs;
};

// Widens through `range` and runs this thread's message loop until the answer is there.
std::optional<GammaRange::WidenResult> WidenAndWait(ElevatedGammaRange& range,
                                                    HeldWorker* held = nullptr) {
  std::optional<GammaRange::WidenResult> result;
  range.Widen([&result](const GammaRange::WidenResult& r) { result = r; });
  if (held != nullptr) held->RunAll();
  PumpMessagesUntil([&result] { return result.has_value(); }, std::chrono::seconds(60));
  return result;
}

TEST(ElevatedGammaRangeTest, RunsTheSystemsRegExeOnceToSetGdiIcmGammaRangeTo256) {
  HeldWorker worker;
  std::vector<ElevatedCommand> ran;
  ElevatedGammaRange range(worker, [&ran](const ElevatedCommand& command) {
    ran.push_back(command);
    return ElevatedRun{ERROR_SUCCESS, 0};
  });
  const auto result = WidenAndWait(range, &worker);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->outcome, Outcome::kWidened);
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0].program, SystemFolder() + L"\\reg.exe");
  EXPECT_EQ(ran[0].parameters,
            L"add \"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ICM\" /v "
            L"GdiIcmGammaRange /t REG_DWORD /d 256 /f");
}

TEST(ElevatedGammaRangeTest, ADeclinedPromptAFailureToRunAndAFailedRunAreToldApart) {
  const struct {
    const char* what;
    ElevatedRun run;
    Outcome outcome;
    const char* reason_starts;
  } cases[] = {
      {"widened", {ERROR_SUCCESS, 0}, Outcome::kWidened, ""},
      {"the user said no", {ERROR_CANCELLED, std::nullopt}, Outcome::kDeclined, ""},
      {"no reg.exe",
       {ERROR_FILE_NOT_FOUND, std::nullopt},
       Outcome::kFailed,
       "reg.exe did not run: "},
      {"reg.exe failed", {ERROR_SUCCESS, 1}, Outcome::kFailed, "reg.exe ended with status 1"},
      {"stuck", {WAIT_TIMEOUT, std::nullopt}, Outcome::kFailed, "reg.exe did not run: "},
      {"no process to wait for",
       {ERROR_SUCCESS, std::nullopt},
       Outcome::kFailed,
       "reg.exe ran, but its end was not seen"},
  };
  for (const auto& c : cases) {
    HeldWorker worker;
    ElevatedGammaRange range(worker, [&c](const ElevatedCommand&) { return c.run; });
    const auto result = WidenAndWait(range, &worker);
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(result->outcome, c.outcome) << c.what;
    EXPECT_EQ(result->reason.rfind(c.reason_starts, 0), 0u) << c.what << ": " << result->reason;
  }
}

// The prompt may wait for the user for minutes, and reg.exe up to 30 s: meanwhile the
// interface thread serves its messages and timers (the fade, the panels, the commands), and
// the step's end reaches it through its message loop.
TEST(ElevatedGammaRangeTest, TheInterfaceThreadGoesOnWhileTheStepRunsAndHearsItsEnd) {
  ThreadWorker worker;
  const DWORD interface_thread = GetCurrentThreadId();
  // The elevated process runs until the interface thread has served a timer's tick; a thread
  // that waits for the process serves none, and the process then gives up in the end.
  const KernelHandle tick_served(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(tick_served);
  std::atomic<DWORD> step_thread = 0;
  ElevatedGammaRange range(worker, [&](const ElevatedCommand&) {
    step_thread = GetCurrentThreadId();
    if (WaitForSingleObject(tick_served.get(), 10000) != WAIT_OBJECT_0) {
      return ElevatedRun{WAIT_TIMEOUT, std::nullopt};
    }
    return ElevatedRun{ERROR_SUCCESS, 0};
  });
  Win32TimerService timers;
  int ticks = 0;
  const auto timer = timers.CreateTimer(10, true, [&] {
    ++ticks;
    SetEvent(tick_served.get());
  });

  std::optional<GammaRange::WidenResult> result;
  DWORD answered_on = 0;
  range.Widen([&](const GammaRange::WidenResult& r) {
    result = r;
    answered_on = GetCurrentThreadId();
  });
  EXPECT_FALSE(result) << "the step's end came before the call returned";
  ASSERT_TRUE(
      PumpMessagesUntil([&result] { return result.has_value(); }, std::chrono::seconds(60)));
  EXPECT_EQ(result->outcome, Outcome::kWidened) << result->reason;
  EXPECT_GE(ticks, 1);
  EXPECT_EQ(answered_on, interface_thread);
  EXPECT_NE(step_thread.load(), interface_thread);
}

// The program may end while the prompt is open: an end that comes after the range is gone
// reaches nobody.
TEST(ElevatedGammaRangeTest, AnEndAfterTheRangeIsGoneIsDropped) {
  HeldWorker worker;
  bool answered = false;
  {
    ElevatedGammaRange range(worker, [](const ElevatedCommand&) {
      return ElevatedRun{ERROR_SUCCESS, 0};
    });
    range.Widen([&answered](const GammaRange::WidenResult&) { answered = true; });
  }
  worker.RunAll();
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  EXPECT_FALSE(answered);
}

// Wine has no administrator prompt: "runas" runs the command as it is, so the real step can
// run here, in the test's own throwaway prefix, and its effect be read.
TEST(ElevatedGammaRangeTest, TheRealStepSetsTheValueUnderWine) {
  if (!testing_support::UnderWine()) {
    GTEST_SKIP() << "on Windows it would ask for an administrator and change the machine";
  }
  ThreadWorker worker;
  ElevatedGammaRange range(worker);
  const auto result = WidenAndWait(range);
  ASSERT_TRUE(result);
  ASSERT_EQ(result->outcome, Outcome::kWidened) << result->reason;
  DWORD value = 0;
  DWORD size = sizeof value;
  ASSERT_EQ(
      RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ICM",
                   L"GdiIcmGammaRange", RRF_RT_REG_DWORD, nullptr, &value, &size),
      ERROR_SUCCESS);
  EXPECT_EQ(value, 256u);
}

}  // namespace
}  // namespace tavimora::win32
