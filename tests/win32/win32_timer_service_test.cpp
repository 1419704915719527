/*
 * Tests Win32TimerService timers as the message loop delivers their ticks. It covers enabling and
 * disabling, and a timer that disables itself in its own tick while another runs on. It also
 * covers the ticks of one timer being dropped while another's handler runs a nested loop.
 */
#include "platform/win32/win32_timer_service.h"

#include <gtest/gtest.h>

#include "win32/message_pump.h"

namespace tavimora::win32 {
namespace {

using std::chrono::milliseconds;
using testing_support::PumpMessagesFor;
using testing_support::PumpMessagesUntil;

TEST(Win32TimerServiceTest, TicksComeThroughTheMessageLoopWhileEnabled) {
  Win32TimerService service;
  int ticks = 0;
  int idle_ticks = 0;
  // CreateTimer takes the interval in milliseconds, whether the timer starts enabled, and the tick
  // callback.
  auto timer = service.CreateTimer(10, true, [&] { ++ticks; });
  auto idle = service.CreateTimer(10, false, [&] { ++idle_ticks; });
  EXPECT_TRUE(timer->Enabled());
  EXPECT_FALSE(idle->Enabled());
  EXPECT_EQ(timer->Interval(), 10);
  EXPECT_EQ(ticks, 0) << "a tick before the loop runs";

  ASSERT_TRUE(PumpMessagesUntil([&] { return ticks >= 3; }));
  timer->SetEnabled(false);
  const int ticks_when_disabled = ticks;
  // 60 ms is six 10 ms intervals, time for ticks if disabling had not stopped them.
  PumpMessagesFor(milliseconds(60));
  EXPECT_EQ(ticks, ticks_when_disabled);
  EXPECT_EQ(idle_ticks, 0);

  timer->SetEnabled(true);
  ASSERT_TRUE(PumpMessagesUntil([&] { return ticks > ticks_when_disabled; }));
}

TEST(Win32TimerServiceTest, TimerThatGoesInItsOwnTickStopsAndNothingElseBreaks) {
  Win32TimerService service;
  int other_ticks = 0;
  auto other = service.CreateTimer(10, true, [&] { ++other_ticks; });
  std::unique_ptr<Timer> one_shot;
  int one_shot_ticks = 0;
  one_shot = service.CreateTimer(10, true, [&] {
    ++one_shot_ticks;
    // one_shot is assigned before the loop runs, so the capture is set by the first tick.
    one_shot->SetEnabled(false);
  });
  ASSERT_TRUE(PumpMessagesUntil([&] { return other_ticks >= 5; }));
  EXPECT_EQ(one_shot_ticks, 1);
  one_shot.reset();
  const int before = other_ticks;
  // Destroying the stopped timer leaves the other one ticking.
  ASSERT_TRUE(PumpMessagesUntil([&] { return other_ticks > before + 2; }));
}

TEST(Win32TimerServiceTest, TickDuringAnotherHandlerIsSkipped) {
  Win32TimerService service;
  int fast_ticks = 0;
  // -1 until the slow handler has run.
  int fast_ticks_inside_slow = -1;
  auto fast = service.CreateTimer(10, true, [&] { ++fast_ticks; });
  std::unique_ptr<Timer> slow;
  slow = service.CreateTimer(30, true, [&] {
    slow->SetEnabled(false);
    // A nested loop, as a message box inside a handler runs one: ticks come, and are dropped.
    const int before = fast_ticks;
    // 150 ms spans about fifteen fast intervals, all of which must be dropped.
    PumpMessagesFor(milliseconds(150));
    fast_ticks_inside_slow = fast_ticks - before;
  });
  ASSERT_TRUE(PumpMessagesUntil([&] { return fast_ticks_inside_slow >= 0; }));
  EXPECT_EQ(fast_ticks_inside_slow, 0);
  const int after_slow = fast_ticks;
  ASSERT_TRUE(PumpMessagesUntil([&] { return fast_ticks > after_slow; }))
      << "the skipped timer went on after the other handler";
}

}  // namespace
}  // namespace tavimora::win32
