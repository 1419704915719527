#include "platform/win32/elevated_gamma_range.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "win32/under_wine.h"

namespace tavimora::win32 {
namespace {

using Outcome = GammaRange::Outcome;

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH] = {};
  GetSystemDirectoryW(folder, MAX_PATH);
  return folder;
}

TEST(ElevatedGammaRangeTest, RunsTheSystemsRegExeOnceToSetGdiIcmGammaRangeTo256) {
  std::vector<ElevatedCommand> ran;
  ElevatedGammaRange range([&ran](const ElevatedCommand& command) {
    ran.push_back(command);
    return ElevatedRun{ERROR_SUCCESS, 0};
  });
  EXPECT_EQ(range.Widen().outcome, Outcome::kWidened);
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
    ElevatedGammaRange range([&c](const ElevatedCommand&) { return c.run; });
    const GammaRange::WidenResult result = range.Widen();
    EXPECT_EQ(result.outcome, c.outcome) << c.what;
    EXPECT_EQ(result.reason.rfind(c.reason_starts, 0), 0u) << c.what << ": " << result.reason;
  }
}

// Wine has no administrator prompt: "runas" runs the command as it is, so the real step can
// run here, in the test's own throwaway prefix, and its effect be read.
TEST(ElevatedGammaRangeTest, TheRealStepSetsTheValueUnderWine) {
  if (!testing_support::UnderWine()) {
    GTEST_SKIP() << "on Windows it would ask for an administrator and change the machine";
  }
  ElevatedGammaRange range;
  const GammaRange::WidenResult result = range.Widen();
  ASSERT_EQ(result.outcome, Outcome::kWidened) << result.reason;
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
