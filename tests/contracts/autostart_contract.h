#pragma once

// What every Autostart does. Instantiate the suite with a type that has
//   Autostart& Entry();                      the place that starts programs at login
//   std::optional<std::vector<std::string>> LoginCommand();
//                                            what the system runs at login, split as it splits
//                                            it; nullopt without an entry
//   static std::string AProgram();           a program in a folder with spaces and two scripts
//   sim::SimDebugOutput debug;               the debug output the subject's autostart writes
// and, where the place may be missing, `static std::optional<std::string> WhyNotHere()`.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/autostart.h"
#include "platform/sim/sim_debug_output.h"
#include "settings/run_entry.h"

namespace tavimora::contracts {

template <typename Subject>
class AutostartContract : public testing::Test {
 protected:
  void SetUp() override {
    if constexpr (requires { Subject::WhyNotHere(); }) {
      if (const auto why = Subject::WhyNotHere()) GTEST_SKIP() << *why;
    }
    subject.emplace();
  }

  std::optional<Subject> subject;
};

TYPED_TEST_SUITE_P(AutostartContract);

TYPED_TEST_P(AutostartContract, AnEntryStartsTheProgramGivenUntilItIsRemoved) {
  using testing::ElementsAre;
  Autostart& autostart = this->subject->Entry();
  EXPECT_EQ(this->subject->LoginCommand(), std::nullopt);
  const auto key = autostart.OpenRunKey();
  ASSERT_NE(key, nullptr);
  key->SetEntry(TypeParam::AProgram());
  EXPECT_THAT(this->subject->LoginCommand(), testing::Optional(ElementsAre(TypeParam::AProgram())));
  key->DeleteEntry();
  EXPECT_EQ(this->subject->LoginCommand(), std::nullopt);
  key->DeleteEntry();  // an entry that is gone is no error
  EXPECT_THAT(this->subject->debug.lines, testing::IsEmpty());
}

TYPED_TEST_P(AutostartContract, TheRunEntryStartsThisVeryProgram) {
  using testing::ElementsAre;
  Autostart& autostart = this->subject->Entry();
  const std::string program = autostart.ProgramPath();
  RunEntry run_entry(autostart, this->subject->debug);
  run_entry.AddRunEntry();
  EXPECT_THAT(this->subject->LoginCommand(), testing::Optional(ElementsAre(program)));
  run_entry.RemoveRunEntry();
  EXPECT_EQ(this->subject->LoginCommand(), std::nullopt);
  EXPECT_THAT(this->subject->debug.lines, ElementsAre(program, "ERROR_SUCCESS", "ERROR_SUCCESS"));
}

REGISTER_TYPED_TEST_SUITE_P(AutostartContract, AnEntryStartsTheProgramGivenUntilItIsRemoved,
                            TheRunEntryStartsThisVeryProgram);

}  // namespace tavimora::contracts
