#pragma once

// What every InstanceGuard does between starts of one user. Instantiate the suite with a type
// that has
// - `std::unique_ptr<InstanceGuard> MakeGuard()`, a start's guard that waits at most a fraction
//   of a second for an answer;
// - `std::shared_ptr<void> Listen(InstanceGuard& first, Handler on_request)`, which has the
//   first listen as the program has it (with its main window, where the requests come to one)
//   for as long as the result is kept, and no longer than `first` lives;
// - `RequestReply Send(InstanceGuard& second, std::string_view line)`, the request of a later
//   start while the first's event loop runs;
// - `std::vector<std::string> warnings`, what its guards said.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/instance_guard.h"

namespace tavimora::contracts {

template <typename Subject>
class InstanceGuardContract : public testing::Test {
 protected:
  void TearDown() override { EXPECT_THAT(subject.warnings, testing::IsEmpty()); }

  Subject subject;
};

TYPED_TEST_SUITE_P(InstanceGuardContract);

TYPED_TEST_P(InstanceGuardContract, OnlyOneIsFirstUntilItEnds) {
  auto first = this->subject.MakeGuard();
  auto second = this->subject.MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  EXPECT_FALSE(second->TryBecomeFirst());
  first.reset();
  second.reset();
  EXPECT_TRUE(this->subject.MakeGuard()->TryBecomeFirst());
}

// A first instance still starting has nobody listening yet: a later start neither hangs nor
// hears an answer.
TYPED_TEST_P(InstanceGuardContract, BeforeTheFirstListensALaterStartGetsNoAnswer) {
  auto first = this->subject.MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  auto second = this->subject.MakeGuard();
  ASSERT_FALSE(second->TryBecomeFirst());
  EXPECT_EQ(second->SendRequest("status").fate, RequestReply::Fate::kNobodyListening);
  EXPECT_EQ(second->SendRequest("show").fate, RequestReply::Fate::kNobodyListening);
}

// Every request is one line of text, the show request too: the first hears each line as it was
// sent, up to the channel's bound, and the sender gets its answer whole.
TYPED_TEST_P(InstanceGuardContract, EachLineOfALaterStartIsHeardAndAnswered) {
  auto first = this->subject.MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  std::vector<std::string> heard;
  const auto listening = this->subject.Listen(*first, [&heard](std::string_view line) {
    heard.emplace_back(line);
    return "ok\n" + std::string(line) + "\n";
  });
  auto second = this->subject.MakeGuard();
  ASSERT_FALSE(second->TryBecomeFirst());

  const std::vector<std::string> lines = {"show", "status", "level 60",
                                          std::string(kMaxRequestBytes, 'x')};
  for (const std::string& line : lines) {
    EXPECT_EQ(this->subject.Send(*second, line),
              (RequestReply{RequestReply::Fate::kAnswered, "ok\n" + line + "\n"}));
  }
  EXPECT_EQ(heard, lines);
}

// The bytes come from another process: a line past the bound reaches nobody and is not
// answered, and the next start is heard as ever.
TYPED_TEST_P(InstanceGuardContract, ALineLongerThanTheBoundReachesNobody) {
  auto first = this->subject.MakeGuard();
  ASSERT_TRUE(first->TryBecomeFirst());
  std::vector<std::string> heard;
  const auto listening = this->subject.Listen(*first, [&heard](std::string_view line) {
    heard.emplace_back(line);
    return std::string("ok\n");
  });
  auto second = this->subject.MakeGuard();
  ASSERT_FALSE(second->TryBecomeFirst());

  EXPECT_NE(this->subject.Send(*second, std::string(kMaxRequestBytes + 1, 'x')).fate,
            RequestReply::Fate::kAnswered);
  EXPECT_THAT(heard, testing::IsEmpty());
  EXPECT_EQ(this->subject.Send(*second, "show").fate, RequestReply::Fate::kAnswered);
  EXPECT_THAT(heard, testing::ElementsAre("show"));
}

REGISTER_TYPED_TEST_SUITE_P(InstanceGuardContract, OnlyOneIsFirstUntilItEnds,
                            BeforeTheFirstListensALaterStartGetsNoAnswer,
                            EachLineOfALaterStartIsHeardAndAnswered,
                            ALineLongerThanTheBoundReachesNobody);

}  // namespace tavimora::contracts
