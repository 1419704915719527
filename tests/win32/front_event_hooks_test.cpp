// The window events about the window in front, heard through the window system's notices.
// Wine generates none of these events itself, but it carries those that a program raises with
// NotifyWinEvent to the hooks of other threads as Windows carries its own: the tests raise
// them, each on the thread of the window it concerns, where Windows raises them.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

#include "message_pump.h"
#include "platform/win32/front_event_hooks.h"
#include "platform/win32/win32_window_system.h"
#include "under_wine.h"

namespace tavimora::win32 {
namespace {

using testing_support::PumpMessagesUntil;

constexpr UINT kRaise = WM_APP + 1;  // WPARAM: the event to raise about the window, LPARAM: its object
constexpr UINT kMark = WM_APP + 2;
int marks_seen = 0;

LRESULT CALLBACK EventWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kRaise) {
    NotifyWinEvent(static_cast<DWORD>(wparam), window, static_cast<LONG>(lparam), CHILDID_SELF);
    return 0;
  }
  if (message == kMark) {
    ++marks_seen;
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// A shown window that raises events about itself on its own thread when asked.
HWND MakeEventWindow(const wchar_t* title) {
  static const ATOM registered = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = EventWindowProcedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"TavimoraTestEventWindow";
    return RegisterClassExW(&window_class);
  }();
  if (registered == 0) return nullptr;
  return CreateWindowExW(0, L"TavimoraTestEventWindow", title, WS_POPUP | WS_VISIBLE, 0, 0, 200,
                         200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// An event window of another thread of this process, as another program's window in front.
class WindowOfAnotherThread {
 public:
  WindowOfAnotherThread() {
    std::promise<HWND> made;
    thread_ = std::thread([this, &made] {
      const HWND window = MakeEventWindow(L"other thread");
      thread_id_ = GetCurrentThreadId();
      made.set_value(window);
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
      DestroyWindow(window);
    });
    window_ = made.get_future().get();
  }
  ~WindowOfAnotherThread() {
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND Handle() const { return window_; }

 private:
  std::thread thread_;
  DWORD thread_id_ = 0;
  HWND window_ = nullptr;
};

class FrontNoticesTest : public testing::Test {
 protected:
  FrontNoticesTest() : windows_(/*front_events=*/true), mark_(MakeEventWindow(L"mark")) {
    ShowWindow(mark_, SW_HIDE);
  }
  ~FrontNoticesTest() override { DestroyWindow(mark_); }

  void Listen() {
    notices_ = windows_.NotifyFrontChanges([this] { ++heard_; });
    ASSERT_NE(notices_, nullptr);
  }
  // The notices that one event brings, raised on the thread of the window it is about. The
  // events reach this thread's queue before a message posted after them.
  int NoticesOf(DWORD event, HWND window, LONG object = OBJID_WINDOW) {
    const int before = heard_;
    SendMessageW(window, kRaise, event, object);
    const int marks = marks_seen;
    PostMessageW(mark_, kMark, 0, 0);
    if (!PumpMessagesUntil([marks] { return marks_seen > marks; })) return -1;
    return heard_ - before;
  }

  Win32WindowSystem windows_;
  HWND mark_;
  std::unique_ptr<ChangeNotices> notices_;
  int heard_ = 0;
};

TEST_F(FrontNoticesTest, TheEventsAboutTheWindowInFrontAreHeardWhileListened) {
  const HWND front = MakeEventWindow(L"front");
  const HWND behind = MakeEventWindow(L"behind");
  SetForegroundWindow(front);
  ASSERT_EQ(GetForegroundWindow(), front);
  Listen();
  struct Case {
    const char* what;
    DWORD event;
    HWND window;
    LONG object;
    int notices;
  };
  const Case cases[] = {
      {"another window in front", EVENT_SYSTEM_FOREGROUND, front, OBJID_WINDOW, 1},
      {"a window minimised", EVENT_SYSTEM_MINIMIZESTART, behind, OBJID_WINDOW, 1},
      {"a window restored", EVENT_SYSTEM_MINIMIZEEND, behind, OBJID_WINDOW, 1},
      {"the window in front moved", EVENT_OBJECT_LOCATIONCHANGE, front, OBJID_WINDOW, 1},
      {"a window behind moved", EVENT_OBJECT_LOCATIONCHANGE, behind, OBJID_WINDOW, 0},
      {"the caret in front moved", EVENT_OBJECT_LOCATIONCHANGE, front, OBJID_CARET, 0},
      {"the cursor moved", EVENT_OBJECT_LOCATIONCHANGE, front, OBJID_CURSOR, 0},
      {"a window shown", EVENT_OBJECT_SHOW, behind, OBJID_WINDOW, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NoticesOf(c.event, c.window, c.object), c.notices) << c.what;

  notices_.reset();
  EXPECT_EQ(NoticesOf(EVENT_SYSTEM_FOREGROUND, front), 0) << "no listener, no hooks";
  Listen();
  EXPECT_EQ(NoticesOf(EVENT_SYSTEM_FOREGROUND, front), 1) << "hooked again";
  DestroyWindow(behind);
  DestroyWindow(front);
}

// The moves are heard from the thread of the window the last foreground event named, and that
// thread only: the carets and the cursor of every other thread wake nobody.
TEST_F(FrontNoticesTest, TheMovesAreFollowedToTheNextWindowInFront) {
  const HWND front = MakeEventWindow(L"front");
  SetForegroundWindow(front);
  Listen();
  WindowOfAnotherThread next;
  SetForegroundWindow(next.Handle());
  ASSERT_EQ(GetForegroundWindow(), next.Handle());
  EXPECT_EQ(NoticesOf(EVENT_OBJECT_LOCATIONCHANGE, next.Handle()), 0) << "not followed yet";
  EXPECT_EQ(NoticesOf(EVENT_SYSTEM_FOREGROUND, next.Handle()), 1);
  EXPECT_EQ(NoticesOf(EVENT_OBJECT_LOCATIONCHANGE, next.Handle()), 1);
  DestroyWindow(front);
}

// Where the system sends the events, the guard waits for them; under Wine it asks.
TEST(FrontEvents, UnderWineTheWindowInFrontIsAskedFor) {
  Win32WindowSystem windows;
  const auto notices = windows.NotifyFrontChanges([] {});
  EXPECT_EQ(notices == nullptr, testing_support::UnderWine());
}

}  // namespace
}  // namespace tavimora::win32
