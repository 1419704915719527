// Real layered windows under the system's window manager: what they are, what they show, and
// how mouse messages reach their scene.
#include "platform/win32/win32_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/win32_window_system.h"
#include "scene/compose.h"

namespace tavimora::win32 {
namespace {

void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

LPARAM At(int x, int y) {
  return MAKELPARAM(x, y);
}

// A 200 x 100 scene: a background rectangle that takes no mouse, and a button with the hand
// cursor at (10, 10, 50, 30).
class SceneWindowTest : public testing::Test {
 protected:
  SceneWindowTest() : scene_(200, 100) {
    auto* background = scene::AddElement<scene::Rectangle>(scene_.Root(), "back", {0, 0, 200, 100});
    background->fill = 0x80FF0000;
    background->SetHitTest(false);
    button_ = scene::AddElement<scene::Rectangle>(scene_.Root(), "button", {10, 10, 50, 30});
    button_->fill = button_->stroke = 0xFF00FF00;
    button_->SetCursor(scene::Cursor::HandPoint);
    button_->OnClick = [this] { ++clicks_; };
    button_->OnMouseDown = [this](scene::MouseButton, float x, float y) {
      presses_.push_back({x, y});
    };
    button_->OnMouseLeave = [this] { ++leaves_; };
  }

  std::unique_ptr<Win32Window> Make(WindowOptions options) {
    std::unique_ptr<Window> window = system_.CreateWindow(scene_, options);
    return std::unique_ptr<Win32Window>(static_cast<Win32Window*>(window.release()));
  }

  Win32WindowSystem system_;
  scene::Scene scene_;
  scene::Rectangle* button_ = nullptr;
  int clicks_ = 0, leaves_ = 0;
  struct Press {
    float x, y;
  };
  std::vector<Press> presses_;
};

TEST_F(SceneWindowTest, TheOptionsMakeTheWindowsStylesAndCaption) {
  struct Case {
    WindowOptions options;
    DWORD wanted, unwanted;
  };
  const Case cases[] = {
      {{"TavimoraForm", 200, 100, true, false},
       WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
       WS_EX_TRANSPARENT | WS_EX_APPWINDOW},
      {{"Form2", 200, 100, false, true},
       WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT,
       WS_EX_TOPMOST | WS_EX_APPWINDOW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.title);
    auto window = Make(c.options);
    ASSERT_NE(window->Handle(), nullptr);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window->Handle(), GWL_EXSTYLE));
    EXPECT_EQ(style & c.wanted, c.wanted);
    EXPECT_EQ(style & c.unwanted, 0u);
    EXPECT_EQ(GetWindowLongPtrW(window->Handle(), GWL_STYLE) & WS_CAPTION, 0);
    // A second start finds the first by its caption alone.
    const std::wstring title(c.options.title.begin(), c.options.title.end());
    EXPECT_EQ(FindWindowW(nullptr, title.c_str()), window->Handle());
  }
}

TEST_F(SceneWindowTest, ShowsItsSceneAndRedrawsAfterAChangeWithoutTakingTheForeground) {
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                               300, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(other);
  PumpMessages();
  auto window = Make({"TavimoraForm", 200, 100, true, false});
  window->Move(300, 200);
  window->Show();
  PumpMessages();
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(GetForegroundWindow(), other);
  EXPECT_FALSE(window->IsForeground());

  const RECT shown = window->ShownRect();
  EXPECT_EQ(shown.left, 300);
  EXPECT_EQ(shown.top, 200);
  ASSERT_EQ(window->PixelSize().cx, 200);
  ASSERT_EQ(window->PixelSize().cy, 100);
  const auto pixel = [&](int x, int y) { return window->Pixels()[y * 200 + x]; };
  EXPECT_EQ(pixel(20, 20), 0xFF00FF00u);   // the button, opaque
  EXPECT_EQ(pixel(150, 50), 0x80800000u);  // the background, half transparent, premultiplied

  button_->SetPosition(100, 50);
  PumpMessages();
  EXPECT_EQ(pixel(125, 65), 0xFF00FF00u);
  EXPECT_EQ(pixel(20, 20), 0x80800000u);

  window->BringToForeground();
  PumpMessages();
  EXPECT_TRUE(window->IsForeground());
  window->Hide();
  EXPECT_FALSE(window->IsVisible());
  DestroyWindow(other);
}

TEST_F(SceneWindowTest, ARequestToCloseFromOutsideHidesTheWindowAndKeepsIt) {
  auto window = Make({"Form2", 200, 100, false, true});
  window->Show();
  PumpMessages();
  SendMessageW(window->Handle(), WM_CLOSE, 0, 0);
  PumpMessages();
  ASSERT_TRUE(IsWindow(window->Handle()));
  EXPECT_FALSE(window->IsVisible());
  window->Show();
  PumpMessages();
  EXPECT_TRUE(window->IsVisible());
}

TEST_F(SceneWindowTest, MouseMessagesReachTheSceneAndTheButtonShowsTheHand) {
  auto window = Make({"TavimoraForm", 200, 100, true, false});
  window->Move(100, 100);
  window->Show();
  HWND hwnd = window->Handle();

  SendMessageW(hwnd, WM_MOUSEMOVE, 0, At(20, 20));
  EXPECT_EQ(scene_.Hovered(), button_);
  EXPECT_TRUE(window->HandCursor());
  SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));

  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(25, 15));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, At(25, 15));
  EXPECT_EQ(clicks_, 1);
  ASSERT_EQ(presses_.size(), 1u);
  EXPECT_FLOAT_EQ(presses_[0].x, 25);
  EXPECT_FLOAT_EQ(presses_[0].y, 15);

  // The second press of a double click is a press, never the start of a click.
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(25, 15));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, At(25, 15));
  SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, At(25, 15));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, At(25, 15));
  EXPECT_EQ(clicks_, 2);
  EXPECT_EQ(presses_.size(), 3u);

  SendMessageW(hwnd, WM_MOUSEMOVE, 0, At(150, 80));
  EXPECT_EQ(scene_.Hovered(), nullptr);
  EXPECT_FALSE(window->HandCursor());
  SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));

  SendMessageW(hwnd, WM_MOUSEMOVE, 0, At(20, 20));
  const int leaves_before = leaves_;
  SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(leaves_, leaves_before + 1);
  EXPECT_EQ(scene_.Hovered(), nullptr);
}

TEST_F(SceneWindowTest, DraggingTheBackgroundMovesTheWindowWithTheCursor) {
  auto window = Make({"TavimoraForm", 200, 100, true, false});
  window->Move(100, 100);
  window->Show();
  HWND hwnd = window->Handle();
  ASSERT_TRUE(SetCursorPos(250, 150));
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(150, 50));
  EXPECT_EQ(GetCapture(), hwnd);
  ASSERT_TRUE(SetCursorPos(230, 170));
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, At(130, 70));
  EXPECT_EQ(window->Left(), 80);
  EXPECT_EQ(window->Top(), 120);
  // A move the program makes during the drag is kept: the drag goes on from there.
  window->Move(40, 120);
  ASSERT_TRUE(SetCursorPos(240, 170));
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, At(200, 50));
  EXPECT_EQ(window->Left(), 50);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, At(200, 50));
  EXPECT_NE(GetCapture(), hwnd);
  ASSERT_TRUE(SetCursorPos(260, 170));
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, At(220, 50));
  EXPECT_EQ(window->Left(), 50);
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.left, 50);
  EXPECT_EQ(rect.top, 120);
}

TEST_F(SceneWindowTest, TheWindowCoversOnlyWhatLiesOnThePrimaryMonitor) {
  auto window = Make({"TavimoraForm", 200, 100, true, false});
  const int screen_width = system_.ScreenWidth();
  window->Move(screen_width - 50, 10);  // three quarters beyond the right edge
  window->Show();
  EXPECT_EQ(window->Left(), screen_width - 50);
  EXPECT_EQ(window->ShownRect().right, screen_width);
  ASSERT_EQ(window->PixelSize().cx, 50);
  // The shown part is the scene's left quarter: a click there is a click on that point.
  SendMessageW(window->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
  SendMessageW(window->Handle(), WM_LBUTTONUP, 0, At(20, 20));
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(window->Pixels()[20 * 50 + 20], 0xFF00FF00u);
}

TEST_F(SceneWindowTest, AChangeOfScaleDrawsTheSameSceneLargerAndMapsTheMouse) {
  auto window = Make({"TavimoraForm", 200, 100, true, false});
  window->Move(100, 100);
  window->Show();
  const double primary_scale = QueryPrimaryMonitor().scale;
  RECT suggested{};
  SendMessageW(window->Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_DOUBLE_EQ(window->Scale(), 1.5);
  EXPECT_EQ(window->PixelSize().cx, 300);
  EXPECT_EQ(window->PixelSize().cy, 150);
  EXPECT_EQ(window->ShownRect().left, std::lround(100 * primary_scale));
  // The button's (10, 10, 50, 30) is now (15, 15, 75, 45) physical pixels.
  EXPECT_EQ(window->Pixels()[16 * 300 + 16], 0xFF00FF00u);
  EXPECT_EQ(window->Pixels()[16 * 300 + 14], 0x80800000u);
  SendMessageW(window->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(30, 30));
  SendMessageW(window->Handle(), WM_LBUTTONUP, 0, At(30, 30));
  ASSERT_EQ(presses_.size(), 1u);
  EXPECT_FLOAT_EQ(presses_[0].x, 20);
  EXPECT_FLOAT_EQ(presses_[0].y, 20);
}

TEST_F(SceneWindowTest, TellsWhenItComesToTheForegroundAndLeavesIt) {
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                               300, nullptr, nullptr, nullptr, nullptr);
  auto window = Make({"TavimoraForm", 200, 100, true, false});
  window->Show();
  int notices = 0;
  auto subscription = window->NotifyForegroundChanges([&] { ++notices; });
  ASSERT_NE(subscription, nullptr);
  window->BringToForeground();
  PumpMessages();
  EXPECT_TRUE(window->IsForeground());
  EXPECT_GT(notices, 0);
  const int after_coming = notices;
  SetForegroundWindow(other);
  PumpMessages();
  EXPECT_FALSE(window->IsForeground());
  EXPECT_GT(notices, after_coming);
  subscription.reset();
  const int after_leaving = notices;
  window->BringToForeground();
  PumpMessages();
  EXPECT_EQ(notices, after_leaving);
  DestroyWindow(other);
}

// The full-screen guard raises the window at every tick that finds no full-screen program,
// after asking for the window in front; the system is asked to move it only when a shown
// window lies above it, and the z-order is looked at only once something changed in front.
TEST_F(SceneWindowTest, ARaiseMovesTheWindowOnlyWhenAShownWindowCameAbove) {
  auto window = Make({"TavimoraForm", 200, 100, true, false});
  int restacks = 0;
  system_.SetMessageHook(
      [&](HWND hwnd, UINT message, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lparam);
        if (hwnd == window->Handle() && message == WM_WINDOWPOSCHANGING &&
            (position->flags & SWP_NOZORDER) == 0) {
          ++restacks;
        }
        return std::nullopt;
      });
  const auto guard_tick = [&] {
    system_.Foreground();
    window->Raise();
    PumpMessages();
  };
  const auto topmost = [](DWORD style) {
    return CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"above", WS_POPUP | style, 0, 0, 50, 50,
                           nullptr, nullptr, nullptr, nullptr);
  };
  window->Show();
  PumpMessages();
  const int shown = restacks;
  guard_tick();
  EXPECT_EQ(restacks, shown) << "on top already";

  const HWND hidden = topmost(0);
  SetForegroundWindow(hidden);
  guard_tick();
  EXPECT_EQ(restacks, shown) << "a hidden window covers nothing";

  // Shown without coming in front: a change the window system cannot have seen.
  const HWND cover = topmost(0);
  ShowWindow(cover, SW_SHOWNOACTIVATE);
  guard_tick();
  EXPECT_EQ(restacks, shown) << "nothing changed in front";

  SetForegroundWindow(cover);
  guard_tick();
  EXPECT_EQ(restacks, shown + 1) << "the cover came in front";
  // The window now comes before the cover in the z-order, from the top.
  HWND first = GetTopWindow(nullptr);
  while (first != nullptr && first != window->Handle() && first != cover) {
    first = GetWindow(first, GW_HWNDNEXT);
  }
  EXPECT_EQ(first, window->Handle());
  guard_tick();
  EXPECT_EQ(restacks, shown + 1) << "on top again";

  // Shown again, the window may lie under what came while it was hidden (Windows leaves a
  // shown window where it lay; Wine puts it on top, so the cover comes over it here after the
  // show): the first raise looks again.
  window->Hide();
  window->Show();
  PumpMessages();
  SetWindowPos(cover, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const int shown_again = restacks;
  guard_tick();
  EXPECT_EQ(restacks, shown_again + 1) << "shown again under the cover";
  system_.SetMessageHook(nullptr);
  DestroyWindow(cover);
  DestroyWindow(hidden);
}

TEST(Win32WindowSystem, TheForegroundWindowIsTheDesktopOnlyForTheDesktopsOwnClass) {
  Win32WindowSystem system;
  const Rect screen = system.DesktopRect();
  EXPECT_EQ(screen.right - screen.left, system.ScreenWidth());
  EXPECT_EQ(screen.bottom - screen.top, system.ScreenHeight());
  struct Case {
    const wchar_t* class_name;
    bool is_desktop;
  };
  // Class names are matched whole: one that only begins like the desktop's is a program's.
  for (const Case& c : {Case{L"WorkerW", true}, Case{L"WorkerWx", false}}) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = c.class_name;
    ASSERT_NE(RegisterClassExW(&window_class), 0);
    HWND front = CreateWindowExW(0, c.class_name, L"front", WS_POPUP | WS_VISIBLE, screen.left,
                                 screen.top, screen.right - screen.left, screen.bottom - screen.top,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(front);
    PumpMessages();
    const std::optional<ForegroundWindow> foreground = system.Foreground();
    ASSERT_TRUE(foreground.has_value());
    EXPECT_EQ(foreground->is_desktop, c.is_desktop);
    // The desktop's rectangle is never asked: it could never make a full-screen program.
    EXPECT_EQ(foreground->rect, c.is_desktop ? Rect{} : screen);
    DestroyWindow(front);
    UnregisterClassW(c.class_name, GetModuleHandleW(nullptr));
  }
}

}  // namespace
}  // namespace tavimora::win32
