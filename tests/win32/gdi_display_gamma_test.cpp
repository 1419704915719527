#include "platform/win32/gdi_display_gamma.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "filter/gamma_table.h"
#include "filter/screen_filter.h"
#include "platform/sim/sim_captured_ramp_keeper.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/win32/wide_text.h"
#include "test_environment.h"
#include "win32/under_wine.h"

// What comes back from the display.
// - Under Wine, SetDeviceGammaRamp hands the ramp to the X server's XF86VidMode ramp and
//   GetDeviceGammaRamp reads that ramp back: the two agree exactly. Xorg with the dummy driver
//   keeps 8 bits of each entry and answers 257 x (v >> 8) for a value v: a red top of 64224
//   (level 20) reads back as 64250, and no value moves by more than 255. The same happens when
//   a Linux client sets the VidMode ramp itself, so Wine passes the values on unchanged. Ramps
//   of 8-bit values, the identity among them, come back exactly; so the captured ramp is
//   restored exactly. Wine refuses only flat or falling ramps: every level of the filter is
//   accepted, the strongest too.
// - On Windows the ramp read back is the ramp set. Windows refuses ramps that stray from the
//   identity further than GdiIcmGammaRange allows, so strong levels may be refused there.
// The tests hold what is common to both: the high byte of every value exact, everything exact
// on Windows.

namespace tavimora::win32 {
namespace {

using ::testing::IsEmpty;
using testing_support::UnderWine;

// Each value of `shown` as the display keeps the value of `set` (see above).
void ExpectShows(const GammaRamp& shown, const GammaRamp& set, const std::string& what) {
  for (const auto& [shown_channel, set_channel] :
       {std::pair{&shown.red, &set.red}, std::pair{&shown.green, &set.green},
        std::pair{&shown.blue, &set.blue}}) {
    for (std::size_t j = 0; j < 256; ++j) {
      const std::uint16_t kept = UnderWine() ? 257 * ((*set_channel)[j] >> 8) : (*set_channel)[j];
      if ((*shown_channel)[j] != kept) {
        ADD_FAILURE() << what << ": index " << j << " shows " << (*shown_channel)[j] << " for "
                      << (*set_channel)[j];
        return;
      }
    }
  }
}

// The X server's own XF86VidMode ramp, read by the Linux build's tavimora-gamma, which the
// test runner names in TAVIMORA_GAMMA_PROBE. Wine starts a Linux program without giving back a
// handle to wait on, so its output file is read until the last channel's line is complete.
// The output of the Linux program at `path`, once `complete` holds for it (at most 5 s).
std::string RunLinuxProgram(const char* path, const wchar_t* argument,
                            bool (*complete)(const std::string&)) {
  std::wstring program = L"Z:" + Utf8ToWide(path);
  std::replace(program.begin(), program.end(), L'/', L'\\');
  wchar_t folder[MAX_PATH + 1] = {};
  wchar_t file_name[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, folder);
  GetTempFileNameW(folder, L"tvm", 0, file_name);
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE output =
      CreateFileW(file_name, GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inheritable,
                  CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (output == INVALID_HANDLE_VALUE) return {};
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + program + L"\" " + argument;
  std::string text;
  if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &startup, &process)) {
    for (int wait = 0; wait < 250; ++wait) {
      Sleep(20);
      text.clear();
      SetFilePointer(output, 0, nullptr, FILE_BEGIN);
      char buffer[8192];
      DWORD read = 0;
      while (ReadFile(output, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        text.append(buffer, read);
      }
      if (complete(text)) break;
    }
  }
  CloseHandle(output);
  return text;
}

std::optional<GammaRamp> XServerVidModeRamp() {
  const char* probe = std::getenv("TAVIMORA_GAMMA_PROBE");
  if (probe == nullptr) return std::nullopt;
  const std::string text = RunLinuxProgram(probe, L"--vidmode", [](const std::string& so_far) {
    return so_far.find("\nblue=") != std::string::npos && so_far.back() == '\n';
  });
  std::istringstream lines(text);
  std::string line;
  GammaRamp ramp;
  if (!std::getline(lines, line) || line != "size=256") return std::nullopt;
  for (auto* channel : {&ramp.red, &ramp.green, &ramp.blue}) {
    if (!std::getline(lines, line)) return std::nullopt;
    std::istringstream values(line.substr(line.find('=') + 1));
    for (std::uint16_t& value : *channel) values >> value;
    if (!values) return std::nullopt;
  }
  return ramp;
}

// Another program sets the identity through XF86VidMode, the ramp Wine sets (on the dummy
// server RandR's ramp is another one); it tells nothing, so the caller waits for the display.
void ForeignIdentity() {
  RunLinuxProgram("/usr/bin/xgamma", L"-quiet -gamma 1", [](const std::string&) { return true; });
}

// The first display listed, the primary one; 0 when none is.
DisplayId PrimaryOf(GdiDisplayGamma& gamma) {
  const std::vector<DisplayId> displays = gamma.Displays();
  return displays.empty() ? 0 : displays.front();
}

// Runs on a display with a gamma ramp: under Wine, on Xorg with the dummy driver
// (tests/with-xorg-dummy); Xvfb has no XF86VidMode.
class GdiDisplayGammaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = PrimaryOf(gamma);
    if (!gamma.ReadRamp(screen, original)) {
      TAVIMORA_MISSING_ENVIRONMENT(
          "the display has no gamma ramp: under Wine, run on Xorg with the dummy driver "
          "(tests/with-xorg-dummy)");
    }
    debug.lines.clear();
  }
  void TearDown() override {
    if (!IsSkipped()) gamma.SetRamp(screen, original);
  }

  sim::SimDebugOutput debug;
  GdiDisplayGamma gamma{debug};
  DisplayId screen = 0;
  GammaRamp original;
};

TEST_F(GdiDisplayGammaTest, EveryLevelReachesTheDisplay) {
  for (int level = 1; level <= 100; ++level) {
    const GammaRamp set = FilterRamp(IdentityRamp(), level);
    if (!gamma.SetRamp(screen, set)) {
      EXPECT_FALSE(UnderWine()) << "Wine accepts every level; refused level " << level;
      continue;
    }
    GammaRamp shown;
    ASSERT_TRUE(gamma.ReadRamp(screen, shown));
    ExpectShows(shown, set, "level " + std::to_string(level));
  }
  EXPECT_THAT(debug.lines, IsEmpty());
}

TEST_F(GdiDisplayGammaTest, TheXServerShowsTheRampWineSet) {
  if (!UnderWine()) GTEST_SKIP() << "Windows has no X server";
  if (std::getenv("TAVIMORA_GAMMA_PROBE") == nullptr) {
    TAVIMORA_MISSING_ENVIRONMENT(
        "TAVIMORA_GAMMA_PROBE does not name the Linux build's tavimora-gamma");
  }
  for (const int level : {1, 20, 100}) {
    const GammaRamp set = FilterRamp(IdentityRamp(), level);
    ASSERT_TRUE(gamma.SetRamp(screen, set));
    const std::optional<GammaRamp> x_server = XServerVidModeRamp();
    ASSERT_TRUE(x_server) << "tavimora-gamma --vidmode gave no ramp";
    ExpectShows(*x_server, set, "X server at level " + std::to_string(level));
    GammaRamp shown;
    ASSERT_TRUE(gamma.ReadRamp(screen, shown));
    EXPECT_EQ(shown, *x_server) << "GDI reads the X server's ramp, level " << level;
  }
  // The example of the comment at the top: level 20's red top of 64224 shows as 64250.
  ASSERT_TRUE(gamma.SetRamp(screen, FilterRamp(IdentityRamp(), 20)));
  EXPECT_EQ(XServerVidModeRamp().value_or(GammaRamp{}).red[255], 64250);
}

// Measured for drivers that ignore a ramp identical to the last one they were given: Wine
// passes every call on to the X server, so the same ramp set again after another program reset
// the display is shown again, without a detour through another ramp.
TEST_F(GdiDisplayGammaTest, UnderWineTheSameRampSetAgainAfterAForeignResetIsShown) {
  if (!UnderWine() || std::getenv("TAVIMORA_GAMMA_PROBE") == nullptr) {
    TAVIMORA_MISSING_ENVIRONMENT("needs Wine and TAVIMORA_GAMMA_PROBE");
  }
  if (GetFileAttributesW(L"Z:\\usr\\bin\\xgamma") == INVALID_FILE_ATTRIBUTES) {
    TAVIMORA_MISSING_ENVIRONMENT("needs xgamma (x11-xserver-utils)");
  }
  MONITORINFOEXW primary{};
  primary.cbSize = sizeof primary;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary));
  GdiGammaCalls& gdi = SystemGdiGammaCalls();
  const GammaRamp level_40 = FilterRamp(IdentityRamp(), 40);
  ASSERT_TRUE(gdi.SetRamp(primary.szDevice, level_40));
  ForeignIdentity();
  GammaRamp shown;
  for (int wait = 0;
       wait < 250 && !(gdi.GetRamp(primary.szDevice, shown) && shown == IdentityRamp()); ++wait) {
    Sleep(20);
  }
  ASSERT_EQ(shown, IdentityRamp()) << "the other program's identity did not arrive";
  ASSERT_TRUE(gdi.SetRamp(primary.szDevice, level_40));
  const std::optional<GammaRamp> x_server = XServerVidModeRamp();
  ASSERT_TRUE(x_server);
  ExpectShows(*x_server, level_40, "the same ramp set again");
}

TEST_F(GdiDisplayGammaTest, TheFilterLearnsWhatTheDisplayKeeps) {
  sim::SimCapturedRampKeeper keeper;
  ScreenFilter filter(gamma, keeper, debug);
  filter.BuildGammaTable();
  filter.ApplyFilterLevel(55);
  // Wine's VidMode ramp keeps the high byte: the filter learns so and takes the level as shown.
  EXPECT_EQ(filter.LostBitsOf(screen), UnderWine() ? 8 : 0);
  filter.RestoreGamma();
  EXPECT_THAT(debug.lines, IsEmpty()) << "no ramp counts as refused";
}

// The filter reads every ramp back and tells of a refusal itself; the platform only answers.
TEST_F(GdiDisplayGammaTest, ARefusedRampLeavesTheRampShownAndTheNextRampTriesAgain) {
  const GammaRamp flat{};  // every system refuses a ramp without any rise
  const GammaRamp level_10 = FilterRamp(original, 10);
  EXPECT_FALSE(gamma.SetRamp(screen, flat));
  GammaRamp shown;
  ASSERT_TRUE(gamma.ReadRamp(screen, shown));
  ExpectShows(shown, original, "after a refusal");
  EXPECT_THAT(debug.lines, IsEmpty());

  EXPECT_TRUE(gamma.SetRamp(screen, level_10));
  ASSERT_TRUE(gamma.ReadRamp(screen, shown));
  ExpectShows(shown, level_10, "after a refusal");
}

TEST_F(GdiDisplayGammaTest, ListsEveryMonitorThePrimaryFirstUnderTheNumberOfItsDevice) {
  MONITORINFOEXW primary{};
  primary.cbSize = sizeof primary;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary));
  // "\\.\DISPLAY1" is display 1.
  const std::wstring device = primary.szDevice;
  const std::size_t digits = device.find_last_not_of(L"0123456789") + 1;
  ASSERT_LT(digits, device.size()) << WideToUtf8(device);
  EXPECT_EQ(screen, std::stoull(device.substr(digits)));

  EXPECT_EQ(gamma.Displays().size(), static_cast<std::size_t>(GetSystemMetrics(SM_CMONITORS)));
}

// The system tells every top-level window of a change of the displays and of the machine's
// waking; here the test tells this thread's windows, as the system would.
void TellThisThreadsWindows(UINT message, WPARAM wparam) {
  std::vector<HWND> windows;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  for (const HWND window : windows) SendMessageW(window, message, wparam, 0);
}

TEST(GdiDisplayGammaChanges, AChangeOfTheDisplaysAndAWakeAreToldUntilTheHandlerIsTaken) {
  sim::SimDebugOutput debug;
  GdiDisplayGamma gamma(debug);
  int changes = 0;
  gamma.SetChangeHandler([&changes] { ++changes; });
  TellThisThreadsWindows(WM_DISPLAYCHANGE, 32);
  EXPECT_EQ(changes, 1);
  TellThisThreadsWindows(WM_POWERBROADCAST, PBT_APMSUSPEND);
  EXPECT_EQ(changes, 1) << "going to sleep changes nothing yet";
  TellThisThreadsWindows(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC);
  EXPECT_EQ(changes, 2);
  gamma.SetChangeHandler({});
  TellThisThreadsWindows(WM_DISPLAYCHANGE, 32);
  EXPECT_EQ(changes, 2);
}

// Without a ramp (under Wine on Xvfb, which lacks XF86VidMode, or without any X display) the
// calls fail quietly: one line for the reads, none for the sets (a refused ramp is the
// filter's to tell), no crash, and the filter sets nothing.
TEST(GdiDisplayGammaWithoutRamp, EveryCallFailsWithOneLineAndTheFilterStaysOff) {
  sim::SimDebugOutput debug;
  GdiDisplayGamma gamma(debug);
  const DisplayId screen = PrimaryOf(gamma);
  GammaRamp ramp;
  if (gamma.ReadRamp(screen, ramp)) {
    TAVIMORA_MISSING_ENVIRONMENT(
        "the display has a gamma ramp: run on Xvfb (scripts/test-windows does)");
  }
  EXPECT_FALSE(gamma.ReadRamp(screen, ramp));
  EXPECT_FALSE(gamma.SetRamp(screen, IdentityRamp()));
  EXPECT_FALSE(gamma.SetRamp(screen, IdentityRamp()));
  ASSERT_EQ(debug.lines.size(), 1u);
  EXPECT_EQ(debug.lines[0],
            "Could not read the display's gamma ramp: the filter cannot change the colours of "
            "the screen.");

  sim::SimCapturedRampKeeper keeper;
  ScreenFilter filter(gamma, keeper, debug);
  filter.BuildGammaTable();
  EXPECT_FALSE(filter.Built());
}

}  // namespace
}  // namespace tavimora::win32
