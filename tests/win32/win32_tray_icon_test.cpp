#include "platform/win32/win32_tray_icon.h"

#include <gtest/gtest.h>
#include <shellapi.h>
// Needs the types of windows.h before it.
#include <commctrl.h>

#include <string>
#include <vector>

#include "win32/message_pump.h"

namespace tavimora::win32 {
namespace {

// What the shell sends the icon's window, and what the program hears of it.
TEST(Win32TrayIconTest, PressesReachTheProgramAsButtonsAndNothingElseDoes) {
  Win32TrayIcon icon("Tavimora");
  ASSERT_NE(icon.Handle(), nullptr);
  std::vector<MouseButton> pressed;
  icon.OnMouseDown = [&](MouseButton button) { pressed.push_back(button); };

  const struct {
    UINT mouse_message;
    std::optional<MouseButton> button;
  } cases[] = {
      {WM_LBUTTONDOWN, MouseButton::Left},
      {WM_RBUTTONDOWN, MouseButton::Right},
      {WM_MBUTTONDOWN, MouseButton::Middle},
      {WM_LBUTTONDBLCLK, std::nullopt},
      {WM_RBUTTONDBLCLK, std::nullopt},
      {WM_LBUTTONUP, std::nullopt},
      {WM_RBUTTONUP, std::nullopt},
      {WM_MOUSEMOVE, std::nullopt},
  };
  for (const auto& c : cases) {
    pressed.clear();
    SendMessageW(icon.Handle(), Win32TrayIcon::kCallbackMessage, Win32TrayIcon::kIconId,
                 c.mouse_message);
    if (c.button) {
      EXPECT_EQ(pressed, std::vector{*c.button}) << "mouse message " << c.mouse_message;
    } else {
      EXPECT_TRUE(pressed.empty()) << "mouse message " << c.mouse_message;
    }
  }
}

bool IconIsInTheTray(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = Win32TrayIcon::kIconId;
  // Changing nothing succeeds only for an icon the shell knows.
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

TEST(Win32TrayIconTest, IsInTheTrayUntilItGoesAndComesBackWithANewTaskbar) {
  HWND window = nullptr;
  {
    Win32TrayIcon icon("Tavimora");
    window = icon.Handle();
    ASSERT_TRUE(IconIsInTheTray(window));

    // A restarted taskbar starts empty and tells every top-level window so.
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = Win32TrayIcon::kIconId;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
    ASSERT_FALSE(IconIsInTheTray(window));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0,
                        SMTO_ABORTIFHUNG, 2000, &ignored);
    EXPECT_TRUE(IconIsInTheTray(window));
  }
  EXPECT_FALSE(IconIsInTheTray(window));
}

TEST(Win32TrayIconNotice, AClickOnTheBalloonIsReportedAndIsNoButtonPress) {
  Win32TrayIcon icon("Tavimora");
  ASSERT_NE(icon.Handle(), nullptr);
  int clicks = 0;
  int presses = 0;
  icon.OnNoticeClicked = [&clicks] { ++clicks; };
  icon.OnMouseDown = [&presses](MouseButton) { ++presses; };
  const struct {
    UINT event;
    int clicks;
  } cases[] = {{NIN_BALLOONUSERCLICK, 1},
               {NIN_BALLOONSHOW, 0},
               {NIN_BALLOONHIDE, 0},
               {NIN_BALLOONTIMEOUT, 0}};
  for (const auto& c : cases) {
    clicks = 0;
    SendMessageW(icon.Handle(), Win32TrayIcon::kCallbackMessage, Win32TrayIcon::kIconId, c.event);
    EXPECT_EQ(clicks, c.clicks) << "event " << c.event;
  }
  EXPECT_EQ(presses, 0);
}

// A shown balloon of the shell: a tooltip window in balloon style (Windows and Wine draw the
// balloon with the common controls' tooltip).
bool BalloonShown() {
  bool shown = false;
  EnumWindows(
      [](HWND window, LPARAM found) {
        wchar_t class_name[64] = {};
        GetClassNameW(window, class_name, 64);
        if (std::wstring(class_name) == L"tooltips_class32" && IsWindowVisible(window) &&
            (GetWindowLongW(window, GWL_STYLE) & TTS_BALLOON)) {
          *reinterpret_cast<bool*>(found) = true;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&shown));
  return shown;
}

TEST(Win32TrayIconNotice, TheNoticeIsTheShellsBalloonFromTheIcon) {
  Win32TrayIcon icon("Tavimora");
  ASSERT_TRUE(IconIsInTheTray(icon.Handle()));
  icon.ShowNotice("无法显示这一档",
                  "Windows 限制了屏幕颜色的调整幅度，这一档显示不出来。点击这里放宽限制。");
  // The shell shows it when its queue of balloons comes to it; a click on it would come back
  // as NIN_BALLOONUSERCLICK (above).
  EXPECT_TRUE(testing_support::PumpMessagesUntil(BalloonShown));
  EXPECT_TRUE(IconIsInTheTray(icon.Handle())) << "the icon stays as it was";
}

}  // namespace
}  // namespace tavimora::win32
