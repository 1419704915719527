#pragma once

// What every WallClock does for its callers. Instantiate WallClockContract with a type that has
//   WallClock& Clock();
// and WallClockJumpContract, where the test can make the system tell of a jump, with one that
// also has
//   void TellJump();                                    the system tells that the clock was set
//   bool RunUntil(const std::function<bool()>& done);  runs the event loop until `done`
//                                                      holds, for a generous while; whether it held
// The Linux clock hears a clock set by anybody, and setting the machine's clock is no test's
// business: its notices are left out.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/wall_clock.h"

namespace tavimora::contracts {

// A local time written out, for comparing and for the message of a difference.
inline std::string Written(const LocalTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %+d s", t.year, t.month, t.day,
                t.hour, t.minute, t.second, t.utc_offset);
  return text;
}

// `seconds` since 1970 on the proleptic Gregorian calendar, written as a local time of
// `utc_offset`.
inline std::string Calendar(std::int64_t seconds, int utc_offset) {
  using namespace std::chrono;
  const sys_seconds moment{std::chrono::seconds{seconds}};
  const auto day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss time{moment - day};
  return Written({static_cast<int>(date.year()), static_cast<int>(unsigned{date.month()}),
                  static_cast<int>(unsigned{date.day()}), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), utc_offset});
}

template <typename Subject>
class WallClockContract : public testing::Test {
 protected:
  void SetUp() override { subject.emplace(); }
  WallClock& Clock() { return subject->Clock(); }

  std::optional<Subject> subject;
};

TYPED_TEST_SUITE_P(WallClockContract);

TYPED_TEST_P(WallClockContract, NowCountsTheSecondsSince1970) {
  const std::int64_t now = this->Clock().Now();
  EXPECT_LE(std::llabs(now - static_cast<std::int64_t>(std::time(nullptr))), 60);
}

// Whatever the zone, a local time is the moment moved by the offset it tells, and the offset
// is a whole number of minutes that some zone has.
TYPED_TEST_P(WallClockContract, ALocalTimeIsTheMomentMovedByItsOffset) {
  const std::int64_t now = this->Clock().Now();
  // Noon UTC in the middle of every month of 2026 (each 30 days and a half from 2026-01-15),
  // the last second of 2025, the leap day of 2028, and now.
  std::vector<std::int64_t> moments = {1767225599, 1835438400, now};
  for (int month = 0; month < 12; ++month) moments.push_back(1768478400 + month * 2635200);
  for (const std::int64_t utc : moments) {
    const LocalTime local = this->Clock().ToLocal(utc);
    EXPECT_EQ(local.utc_offset % 60, 0) << utc;
    EXPECT_LE(std::abs(local.utc_offset), 14 * 3600) << utc;
    EXPECT_EQ(Written(local), Calendar(utc + local.utc_offset, local.utc_offset)) << utc;
  }
}

REGISTER_TYPED_TEST_SUITE_P(WallClockContract, NowCountsTheSecondsSince1970,
                            ALocalTimeIsTheMomentMovedByItsOffset);

template <typename Subject>
class WallClockJumpContract : public WallClockContract<Subject> {};

TYPED_TEST_SUITE_P(WallClockJumpContract);

TYPED_TEST_P(WallClockJumpContract, EveryListenerHearsAJumpUntilItGoes) {
  int first_told = 0, second_told = 0;
  auto first = this->Clock().NotifyTimeJumps([&first_told] { ++first_told; });
  const auto second = this->Clock().NotifyTimeJumps([&second_told] { ++second_told; });
  this->subject->TellJump();
  ASSERT_TRUE(this->subject->RunUntil([&] { return first_told > 0 && second_told > 0; }));

  first.reset();
  const int first_before = first_told, second_before = second_told;
  this->subject->TellJump();
  ASSERT_TRUE(this->subject->RunUntil([&] { return second_told > second_before; }));
  EXPECT_EQ(first_told, first_before) << "a listener that went was told";
}

REGISTER_TYPED_TEST_SUITE_P(WallClockJumpContract, EveryListenerHearsAJumpUntilItGoes);
// A test program that cannot make the system tell of a jump leaves it out.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WallClockJumpContract);

}  // namespace tavimora::contracts
