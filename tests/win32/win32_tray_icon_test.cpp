#include "platform/win32/win32_tray_icon.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <vector>

#include "win32/message_pump.h"

namespace tavimora::win32 {
namespace {

// What the shell sends the icon's window, and what the program hears of it.
TEST(Win32TrayIconTest, PressesReachTheProgramAsButtonsAndNothingElseDoes) {
  Win32TrayIcon icon("Tavimora");
  ASSERT_NE(icon.Handle(), nullptr);
  std::vector<scene::MouseButton> pressed;
  icon.OnMouseDown = [&](scene::MouseButton button) { pressed.push_back(button); };

  const struct {
    UINT mouse_message;
    std::optional<scene::MouseButton> button;
  } cases[] = {
      {WM_LBUTTONDOWN, scene::MouseButton::Left},
      {WM_RBUTTONDOWN, scene::MouseButton::Right},
      {WM_MBUTTONDOWN, scene::MouseButton::Middle},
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

}  // namespace
}  // namespace tavimora::win32
