#pragma once

// What every TimerService's timers do for their callers. Instantiate the suite with a type
// that has
//   TimerService& Timers();
//   bool RunUntil(const std::function<bool()>& done);  runs the event loop until `done`
//                                                      holds, for a generous while; whether it held
// No case weighs how long a tick took: each waits for ticks, and what must not tick is
// measured against a timer that does.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/timer.h"

namespace tavimora::contracts {

template <typename Subject>
class TimerContract : public testing::Test {
 protected:
  void SetUp() override { subject.emplace(); }

  std::unique_ptr<Timer> Create(int interval_ms, bool enabled, std::function<void()> on_timer) {
    return subject->Timers().CreateTimer(interval_ms, enabled, std::move(on_timer));
  }
  bool RunUntil(const std::function<bool()>& done) { return subject->RunUntil(done); }
  // Runs until a timer of `interval_ms` created now has ticked `ticks` times.
  bool RunTicksOf(int interval_ms, int ticks) {
    int seen = 0;
    const auto measure = Create(interval_ms, true, [&seen] { ++seen; });
    return RunUntil([&seen, ticks] { return seen >= ticks; });
  }

  std::optional<Subject> subject;
};

TYPED_TEST_SUITE_P(TimerContract);

TYPED_TEST_P(TimerContract, AnEnabledTimerTicksUntilItIsStopped) {
  int ticks = 0;
  const auto timer = this->Create(10, true, [&ticks] { ++ticks; });
  EXPECT_TRUE(timer->Enabled());
  EXPECT_EQ(timer->Interval(), 10);
  EXPECT_EQ(ticks, 0) << "a tick before the event loop ran";
  ASSERT_TRUE(this->RunUntil([&ticks] { return ticks >= 3; })) << "it ticks again and again";

  timer->SetEnabled(false);
  EXPECT_FALSE(timer->Enabled());
  const int stopped_at = ticks;
  ASSERT_TRUE(this->RunTicksOf(10, 5));
  EXPECT_EQ(ticks, stopped_at) << "a stopped timer ticked";

  timer->SetEnabled(true);
  EXPECT_TRUE(this->RunUntil([&] { return ticks > stopped_at; })) << "it never started again";
}

TYPED_TEST_P(TimerContract, ATimerCreatedStoppedWaitsToBeEnabled) {
  int ticks = 0;
  const auto timer = this->Create(10, false, [&ticks] { ++ticks; });
  EXPECT_FALSE(timer->Enabled());
  ASSERT_TRUE(this->RunTicksOf(10, 5));
  EXPECT_EQ(ticks, 0);
  timer->SetEnabled(true);
  EXPECT_TRUE(this->RunUntil([&ticks] { return ticks > 0; }));
}

TYPED_TEST_P(TimerContract, ATimerStoppedInItsOwnHandlerFiresOnce) {
  int ticks = 0;
  std::unique_ptr<Timer> one_shot;
  one_shot = this->Create(10, true, [&] {
    ++ticks;
    one_shot->SetEnabled(false);
  });
  ASSERT_TRUE(this->RunUntil([&ticks] { return ticks > 0; }));
  ASSERT_TRUE(this->RunTicksOf(10, 5));
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(one_shot->Enabled());
}

TYPED_TEST_P(TimerContract, ATimerGoneInItsOwnHandlerTicksNoMore) {
  int ticks = 0;
  std::unique_ptr<Timer> timer;
  timer = this->Create(10, true, [&] {
    ++ticks;
    timer.reset();
  });
  ASSERT_TRUE(this->RunUntil([&timer] { return timer == nullptr; }));
  ASSERT_TRUE(this->RunTicksOf(10, 5));
  EXPECT_EQ(ticks, 1);
}

// A restart (stopped and enabled again) starts the interval anew, so a timer restarted far
// more often than its interval never ticks: the program holds its idle timers off this way.
// Enabling an enabled timer changes nothing: restarted that way, it still ticks.
TYPED_TEST_P(TimerContract, ARestartStartsTheIntervalAnewAndAnEnableDoesNot) {
  constexpr int kLong = 2000;
  for (const bool stop_first : {true, false}) {
    int ticks = 0, restarts = 0;
    const auto timer = this->Create(kLong, true, [&ticks] { ++ticks; });
    const auto restarter = this->Create(10, true, [&] {
      if (stop_first) timer->SetEnabled(false);
      timer->SetEnabled(true);
      ++restarts;
    });
    if (stop_first) {
      ASSERT_TRUE(this->RunUntil([&restarts] { return restarts >= 20; }));
      EXPECT_EQ(ticks, 0) << "a timer restarted every 10 ms of " << kLong << " ticked";
    } else {
      ASSERT_TRUE(this->RunUntil([&ticks] { return ticks > 0; }))
          << "enabling an enabled timer held it off";
    }
  }
}

REGISTER_TYPED_TEST_SUITE_P(TimerContract, AnEnabledTimerTicksUntilItIsStopped,
                            ATimerCreatedStoppedWaitsToBeEnabled,
                            ATimerStoppedInItsOwnHandlerFiresOnce,
                            ATimerGoneInItsOwnHandlerTicksNoMore,
                            ARestartStartsTheIntervalAnewAndAnEnableDoesNot);

}  // namespace tavimora::contracts
