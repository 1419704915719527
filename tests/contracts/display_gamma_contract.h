#pragma once

// What every DisplayGamma does. Instantiate the suite with a type that has
//   DisplayGamma& Gamma();                          the displays, as this program reaches them
//   std::unique_ptr<DisplayGamma> Another();        another client of the same displays
//   static GammaRamp AsShown(const GammaRamp& set); what a display keeps of a ramp set
// and, where the displays may be missing, `static std::optional<std::string> WhyNotHere()`.
// The subject puts back the ramps it found when it goes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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

  std::optional<Subject> subject;
  DisplayId primary = 0;
};

TYPED_TEST_SUITE_P(DisplayGammaContract);

TYPED_TEST_P(DisplayGammaContract, ARampSetIsShownAsTheDisplayKeepsItForEveryClient) {
  GammaRamp shown;
  for (const int level : {1, 20, 50, 100}) {
    const GammaRamp set = FilterRamp(IdentityRamp(), level);
    ASSERT_TRUE(this->Gamma().SetRamp(this->primary, set)) << "level " << level;
    ASSERT_TRUE(this->Gamma().ReadRamp(this->primary, shown));
    EXPECT_EQ(shown, TypeParam::AsShown(set)) << "level " << level;
  }
  const auto other_client = this->subject->Another();
  ASSERT_TRUE(other_client->ReadRamp(this->primary, shown));
  EXPECT_EQ(shown, TypeParam::AsShown(FilterRamp(IdentityRamp(), 100)))
      << "the ramp belongs to the display";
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
  const GammaRamp own = TypeParam::AsShown(FilterRamp(IdentityRamp(), 3));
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
  EXPECT_EQ(shown, TypeParam::AsShown(FilterRamp(own, 55)));
  filter.RestoreGamma();
  ASSERT_TRUE(this->Gamma().ReadRamp(this->primary, shown));
  EXPECT_EQ(shown, own);
  EXPECT_THAT(debug.lines, testing::IsEmpty()) << "no ramp counts as refused";
}

REGISTER_TYPED_TEST_SUITE_P(DisplayGammaContract, ARampSetIsShownAsTheDisplayKeepsItForEveryClient,
                            ListsEveryDisplayOnceUnderANameOtherThanZero,
                            TheFilterDimsTheDisplayAndRestoresItsOwnRampExactly);

}  // namespace tavimora::contracts
