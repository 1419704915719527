#pragma once

// What every GlobalHotkeys does for its callers. Instantiate the suite with a type that has
//   GlobalHotkeys& Hotkeys();
//   std::unique_ptr<HotkeyGrab> HoldElsewhere(const KeyCombination&);  another program takes it
//   void Press(const KeyCombination&);    its modifiers and its key go down, as a keyboard's
//   void Release(const KeyCombination&);  its key and its modifiers come up
//   bool RunUntil(const std::function<bool()>& done);  runs the event loop until `done`
//                                                      holds, for a generous while; whether it held
// and, where the desktop may be missing, `static std::optional<std::string> WhyNotHere()`.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/global_hotkeys.h"

namespace tavimora::contracts {

// Not Ctrl+Alt and a function key: an X server with XKB takes that to switch consoles.
inline KeyCombination CtrlAltEnd() {
  return {KeyCombination::kCtrl | KeyCombination::kAlt, "End"};
}
inline KeyCombination CtrlShiftF11() {
  return {KeyCombination::kCtrl | KeyCombination::kShift, "F11"};
}

template <typename Subject>
class GlobalHotkeysContract : public testing::Test {
 protected:
  void SetUp() override {
    if constexpr (requires { Subject::WhyNotHere(); }) {
      if (const auto why = Subject::WhyNotHere()) GTEST_SKIP() << *why;
    }
    subject.emplace();
  }

  // The presses and releases of a combination taken.
  struct Heard {
    int presses = 0, releases = 0;
  };
  std::unique_ptr<HotkeyGrab> Grab(const KeyCombination& combination, Heard& heard) {
    std::string why_not;
    auto grab = subject->Hotkeys().Grab(
        combination, [&heard] { ++heard.presses; }, [&heard] { ++heard.releases; }, why_not);
    EXPECT_NE(grab, nullptr) << why_not;
    return grab;
  }
  // Presses and lets go of `combination`, and runs until `heard` has its release.
  bool PressAndRelease(const KeyCombination& combination, const Heard& heard) {
    const int releases = heard.releases;
    subject->Press(combination);
    subject->Release(combination);
    return subject->RunUntil([&heard, releases] { return heard.releases > releases; });
  }

  std::optional<Subject> subject;
};

TYPED_TEST_SUITE_P(GlobalHotkeysContract);

TYPED_TEST_P(GlobalHotkeysContract, APressAndItsReleaseAreTold) {
  typename TestFixture::Heard heard;
  const auto grab = this->Grab(CtrlAltEnd(), heard);
  ASSERT_NE(grab, nullptr);
  EXPECT_EQ(heard.presses, 0);
  this->subject->Press(CtrlAltEnd());
  ASSERT_TRUE(this->subject->RunUntil([&heard] { return heard.presses > 0; }));
  EXPECT_EQ(heard.releases, 0) << "the key is still down";
  this->subject->Release(CtrlAltEnd());
  ASSERT_TRUE(this->subject->RunUntil([&heard] { return heard.releases > 0; }));
  EXPECT_EQ(heard.presses, 1);
  EXPECT_EQ(heard.releases, 1);
}

TYPED_TEST_P(GlobalHotkeysContract, EachCombinationIsToldToItsOwnTaker) {
  typename TestFixture::Heard first, second;
  const auto first_grab = this->Grab(CtrlAltEnd(), first);
  const auto second_grab = this->Grab(CtrlShiftF11(), second);
  ASSERT_TRUE(first_grab && second_grab);
  ASSERT_TRUE(this->PressAndRelease(CtrlShiftF11(), second));
  ASSERT_TRUE(this->PressAndRelease(CtrlAltEnd(), first));
  EXPECT_EQ(first.presses, 1);
  EXPECT_EQ(second.presses, 1);
}

TYPED_TEST_P(GlobalHotkeysContract, ACombinationGivenBackIsToldNoMore) {
  typename TestFixture::Heard given_back, kept;
  auto grab = this->Grab(CtrlAltEnd(), given_back);
  const auto kept_grab = this->Grab(CtrlShiftF11(), kept);
  ASSERT_TRUE(grab && kept_grab);
  grab.reset();
  this->subject->Press(CtrlAltEnd());
  this->subject->Release(CtrlAltEnd());
  // Whatever the keyboard sent before is read before this.
  ASSERT_TRUE(this->PressAndRelease(CtrlShiftF11(), kept));
  EXPECT_EQ(given_back.presses + given_back.releases, 0);
}

TYPED_TEST_P(GlobalHotkeysContract, ACombinationHeldElsewhereIsRefusedUntilGivenBack) {
  auto held = this->subject->HoldElsewhere(CtrlAltEnd());
  ASSERT_NE(held, nullptr);
  std::string why_not;
  EXPECT_EQ(this->subject->Hotkeys().Grab(
                CtrlAltEnd(), [] {}, [] {}, why_not),
            nullptr);
  EXPECT_EQ(why_not, "another program holds it");

  held.reset();
  typename TestFixture::Heard heard;
  const auto grab = this->Grab(CtrlAltEnd(), heard);
  ASSERT_NE(grab, nullptr);
  EXPECT_TRUE(this->PressAndRelease(CtrlAltEnd(), heard));
}

REGISTER_TYPED_TEST_SUITE_P(GlobalHotkeysContract, APressAndItsReleaseAreTold,
                            EachCombinationIsToldToItsOwnTaker, ACombinationGivenBackIsToldNoMore,
                            ACombinationHeldElsewhereIsRefusedUntilGivenBack);

}  // namespace tavimora::contracts
