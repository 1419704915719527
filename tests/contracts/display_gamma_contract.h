#pragma once

// What every DisplayGamma does. Instantiate the suites with a type that has
//   DisplayGamma& Gamma();   the displays, as this program reaches them
//   static const DisplayGammaAbilities kAbilities;  what its displays do that others' don't
// and, where the displays may be missing, `static std::optional<std::string> WhyNotHere()`.
// The subject puts back the ramps it found when it goes.
//
// DisplayGammaContract holds for every subject. DisplayGammaSharedRampContract holds only for
// displays that show another client the ramp set (kAbilities.shared_with_other_clients); such
// a subject also has
//   std::unique_ptr<DisplayGamma> Another();  another client of the same displays, ready
// and is instantiated there alone: on a wlroots compositor the one client holding an output's
// gamma is the only one that reaches it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "filter/gamma_table.h"
#include "filter/screen_filter.h"
#include "platform/display_gamma.h"
#include "platform/sim/sim_captured_ramp_keeper.h"
#include "platform/sim/sim_debug_output.h"

namespace tavimora::contracts {

// Where displays differ in what they do with a ramp.
struct DisplayGammaAbilities {
  // The high bits of each value a display keeps of a ramp set: 16, or 8 as a VidMode ramp
  // under Wine keeps them, which reads back as 257 x (value >> 8).
  int kept_bits = 16;
  // Another client of the same displays reads the ramp this one set.
  bool shared_with_other_clients = false;
};

// What a display keeping `kept_bits` of each value shows of `set`.
inline GammaRamp AsKept(const GammaRamp& set, int kept_bits) {
  if (kept_bits == 16) return set;
  EXPECT_EQ(kept_bits, 8) << "displays keep 16 or 8 bits";
  GammaRamp kept = set;
  for (auto* channel : {&kept.red, &kept.green, &kept.blue}) {
    for (std::uint16_t& value : *channel) value = static_cast<std::uint16_t>(257 * (value >> 8));
  }
  return kept;
}

template <typename Subject>
class DisplayGammaContract : public testing::Test {
 protected:
  void SetUp() override {
    if constexpr (requires { Subject::WhyNotHere(); }) {
      if (const auto why = Subject::WhyNotHere()) GTEST_SKIP() << *why;
    }
    subject.emplace();
    ASSERT_FALSE(Gamma().Displays().empty());
    primary = Gamma().Displays().front();
  }

  DisplayGamma& Gamma() { return subject->Gamma(); }
  static GammaRamp AsShown(const GammaRamp& set) {
    return AsKept(set, Subject::kAbilities.kept_bits);
  }

  std::optional<Subject> subject;
  DisplayId primary = 0;
};

TYPED_TEST_SUITE_P(DisplayGammaContract);

TYPED_TEST_P(DisplayGammaContract, ARampSetIsShownAsTheDisplayKeepsIt) {
  GammaRamp shown;
  for (const int level : {1, 20, 50, 100}) {
    const GammaRamp set = FilterRamp(IdentityRamp(), level);
    ASSERT_TRUE(this->Gamma().SetRamp(this->primary, set)) << "level " << level;
    ASSERT_TRUE(this->Gamma().ReadRamp(this->primary, shown));
    EXPECT_EQ(shown, this->AsShown(set)) << "level " << level;
  }
}

TYPED_TEST_P(DisplayGammaContract, ListsEveryDisplayOnceUnderANameOtherThanZero) {
  const std::vector<DisplayId> displays = this->Gamma().Displays();
  EXPECT_EQ(this->Gamma().Displays(), displays) << "the same names while nothing changes";
  GammaRamp ramp;
  for (const DisplayId display : displays) {
    EXPECT_NE(display, 0u);
    EXPECT_EQ(std::count(displays.begin(), displays.end(), display), 1);
    EXPECT_TRUE(this->Gamma().ReadRamp(display, ramp)) << "display " << display;
  }
  EXPECT_FALSE(this->Gamma().ReadRamp(0, ramp)) << "no display is named 0";
  EXPECT_FALSE(this->Gamma().SetRamp(0, IdentityRamp())) << "no display is named 0";
}

TYPED_TEST_P(DisplayGammaContract, TheFilterDimsTheDisplayAndRestoresItsOwnRampExactly) {
  const GammaRamp own = this->AsShown(FilterRamp(IdentityRamp(), 3));
  ASSERT_TRUE(this->Gamma().SetRamp(this->primary, own));
  sim::SimDebugOutput debug;
  sim::SimCapturedRampKeeper keeper;
  ScreenFilter filter(this->Gamma(), keeper, debug);
  filter.BuildGammaTable();
  ASSERT_TRUE(filter.Built());
  EXPECT_EQ(filter.Table()[0], own);

  filter.ApplyFilterLevel(55);
  GammaRamp shown;
  ASSERT_TRUE(this->Gamma().ReadRamp(this->primary, shown));
  EXPECT_EQ(shown, this->AsShown(FilterRamp(own, 55)));
  filter.RestoreGamma();
  ASSERT_TRUE(this->Gamma().ReadRamp(this->primary, shown));
  EXPECT_EQ(shown, own);
  EXPECT_THAT(debug.lines, testing::IsEmpty()) << "no ramp counts as refused";
}

REGISTER_TYPED_TEST_SUITE_P(DisplayGammaContract, ARampSetIsShownAsTheDisplayKeepsIt,
                            ListsEveryDisplayOnceUnderANameOtherThanZero,
                            TheFilterDimsTheDisplayAndRestoresItsOwnRampExactly);

template <typename Subject>
class DisplayGammaSharedRampContract : public DisplayGammaContract<Subject> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Subject::kAbilities.shared_with_other_clients)
        << "only displays that show other clients the ramp set keep this contract";
    DisplayGammaContract<Subject>::SetUp();
  }
};

TYPED_TEST_SUITE_P(DisplayGammaSharedRampContract);

TYPED_TEST_P(DisplayGammaSharedRampContract, AnotherClientReadsTheRampSet) {
  const GammaRamp set = FilterRamp(IdentityRamp(), 100);
  ASSERT_TRUE(this->Gamma().SetRamp(this->primary, set));
  this->Gamma().FinishUploads();
  const std::unique_ptr<DisplayGamma> other_client = this->subject->Another();
  GammaRamp shown;
  ASSERT_TRUE(other_client->ReadRamp(this->primary, shown));
  EXPECT_EQ(shown, this->AsShown(set)) << "the ramp belongs to the display";
}

REGISTER_TYPED_TEST_SUITE_P(DisplayGammaSharedRampContract, AnotherClientReadsTheRampSet);
// A test program whose displays keep each client's ramp to itself leaves it out.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DisplayGammaSharedRampContract);

}  // namespace tavimora::contracts
