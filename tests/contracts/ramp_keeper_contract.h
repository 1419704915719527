#pragma once

// What every CapturedRampKeeper does. Instantiate the suite with a type that has
//   CapturedRampKeeper& Keeper();                         the keeper of this start
//   std::unique_ptr<CapturedRampKeeper> NextStart();      one of a later start, same place
//   void Store(const std::string& stored);                bytes put where the keeper keeps them
//   static std::string StoredForm(const std::vector<KeptCapture>&);   the form it stores
//   static std::string EarlierForm(const GammaRamp&);     the one ramp as earlier versions kept it
// and, where the place may be missing, `static std::optional<std::string> WhyNotHere()`.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "filter/gamma_table.h"
#include "platform/captured_ramp_keeper.h"

namespace tavimora::contracts {

template <typename Subject>
class RampKeeperContract : public testing::Test {
 protected:
  void SetUp() override {
    if constexpr (requires { Subject::WhyNotHere(); }) {
      if (const auto why = Subject::WhyNotHere()) GTEST_SKIP() << *why;
    }
    subject.emplace();
  }

  CapturedRampKeeper& Keeper() { return subject->Keeper(); }

  std::optional<Subject> subject;
  GammaRamp ramp = FilterRamp(IdentityRamp(), 37);
  std::vector<KeptCapture> captured = {{1, ramp}, {0x1234'5678'9abc'def0, IdentityRamp()}};
};

TYPED_TEST_SUITE_P(RampKeeperContract);

TYPED_TEST_P(RampKeeperContract, KeepsTheCapturesForTheNextStart) {
  using testing::ElementsAre;
  EXPECT_TRUE(this->Keeper().CanKeep());
  EXPECT_THAT(this->Keeper().Load(), testing::IsEmpty());
  this->Keeper().Save(this->captured);
  const auto next_start = this->subject->NextStart();
  EXPECT_EQ(next_start->Load(), this->captured);
  this->Keeper().Save({{7, IdentityRamp()}});
  EXPECT_THAT(next_start->Load(), ElementsAre(KeptCapture{7, IdentityRamp()}));
}

TYPED_TEST_P(RampKeeperContract, AtMost64DisplaysAreKept) {
  std::vector<KeptCapture> many;
  for (DisplayId display = 1; display <= 65; ++display) many.push_back({display, this->ramp});
  this->Keeper().Save(many);
  many.pop_back();
  EXPECT_EQ(this->subject->NextStart()->Load(), many);
}

TYPED_TEST_P(RampKeeperContract, WhatIsStoredIsReadInTheOneForm) {
  this->subject->Store(TypeParam::StoredForm(this->captured));
  EXPECT_EQ(this->Keeper().Load(), this->captured);
  this->subject->Store(TypeParam::EarlierForm(this->ramp));
  EXPECT_THAT(this->Keeper().Load(), testing::ElementsAre(KeptCapture{0, this->ramp}));
  const std::string good = TypeParam::StoredForm(this->captured);
  for (const std::string& damaged : {good.substr(0, good.size() - 1), good + '\0'}) {
    this->subject->Store(damaged);
    EXPECT_THAT(this->Keeper().Load(), testing::IsEmpty()) << damaged.size() << " bytes";
  }
}

REGISTER_TYPED_TEST_SUITE_P(RampKeeperContract, KeepsTheCapturesForTheNextStart,
                            AtMost64DisplaysAreKept, WhatIsStoredIsReadInTheOneForm);

}  // namespace tavimora::contracts
