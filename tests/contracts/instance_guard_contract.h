#pragma once

// What every InstanceGuard does between starts of one user. Instantiate the suite with a type
// that has `std::unique_ptr<InstanceGuard> MakeGuard()`, a start's guard that waits at most a
// fraction of a second for an answer, and `std::vector<std::string> warnings`, what its guards
// said.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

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
  second->SendShowPanel();
}

REGISTER_TYPED_TEST_SUITE_P(InstanceGuardContract, OnlyOneIsFirstUntilItEnds,
                            BeforeTheFirstListensALaterStartGetsNoAnswer);

}  // namespace tavimora::contracts
