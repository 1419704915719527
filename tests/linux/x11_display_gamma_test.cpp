#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "filter/gamma_table.h"
#include "filter/screen_filter.h"
#include "linux/temp_folder.h"
#include "platform/linux/session_type.h"
#include "platform/linux/x11_display_gamma.h"
#include "platform/sim/sim_captured_ramp_keeper.h"
#include "platform/sim/sim_debug_output.h"

namespace tavimora::linux_platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing_support::ScopedEnv;

// Runs against the private virtual X server the test program is started on.
class X11DisplayGammaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no DISPLAY: run under tests/with-xvfb";
  }

  ScopedEnv no_wayland{"WAYLAND_DISPLAY", std::nullopt};
  ScopedEnv x11_session{"XDG_SESSION_TYPE", std::string("x11")};
  sim::SimDebugOutput debug;
};

TEST_F(X11DisplayGammaTest, ARampSetIsTheRampReadBack) {
  X11DisplayGamma gamma(debug);
  ASSERT_TRUE(gamma.Connected());
  GammaRamp ramp;
  ASSERT_TRUE(gamma.ReadRamp(ramp));

  for (const int level : {0, 1, 50, 100}) {
    const GammaRamp wanted = FilterRamp(IdentityRamp(), level);
    ASSERT_TRUE(gamma.SetRamp(wanted));
    ASSERT_TRUE(gamma.ReadRamp(ramp));
    EXPECT_EQ(ramp, wanted) << "level " << level;
  }
  X11DisplayGamma other_client(debug);
  ASSERT_TRUE(other_client.ReadRamp(ramp));
  EXPECT_EQ(ramp, FilterRamp(IdentityRamp(), 100)) << "the ramp belongs to the display";
  EXPECT_THAT(debug.lines, IsEmpty());
}

TEST_F(X11DisplayGammaTest, AnUploadSendsTheRampAndAsksNothing) {
  X11DisplayGamma gamma(debug);
  ASSERT_TRUE(gamma.SetRamp(IdentityRamp()));  // the first one looks the CRTC up
  for (const int level : {1, 50, 100}) {
    const unsigned long before = gamma.RequestsSent();
    ASSERT_TRUE(gamma.SetRamp(FilterRamp(IdentityRamp(), level)));
    EXPECT_EQ(gamma.RequestsSent() - before, 1u) << "level " << level;
  }
  GammaRamp shown;
  ASSERT_TRUE(gamma.ReadRamp(shown));
  EXPECT_EQ(shown, FilterRamp(IdentityRamp(), 100));
  EXPECT_THAT(debug.lines, IsEmpty());
}

TEST_F(X11DisplayGammaTest, TheFilterDimsAndRestoresTheDisplay) {
  X11DisplayGamma gamma(debug);
  const GammaRamp before = FilterRamp(IdentityRamp(), 3);  // some ramp of the display's own
  ASSERT_TRUE(gamma.SetRamp(before));

  sim::SimCapturedRampKeeper keeper;
  ScreenFilter filter(gamma, keeper, debug);
  filter.BuildGammaTable();
  ASSERT_TRUE(filter.Built());
  EXPECT_EQ(filter.Table()[0], before);

  GammaRamp shown;
  filter.ApplyFilterLevel(55);
  ASSERT_TRUE(gamma.ReadRamp(shown));
  EXPECT_EQ(shown, FilterRamp(before, 55));
  filter.RestoreGamma();
  ASSERT_TRUE(gamma.ReadRamp(shown));
  EXPECT_EQ(shown, before);
}

TEST_F(X11DisplayGammaTest, OnWaylandItSaysOnceThatTheColoursCannotChange) {
  for (const auto& [name, value] : {std::pair{"WAYLAND_DISPLAY", "wayland-0"},
                                    std::pair{"XDG_SESSION_TYPE", "wayland"}}) {
    ScopedEnv wayland(name, std::string(value));
    EXPECT_TRUE(IsWaylandSession()) << name;
    sim::SimDebugOutput wayland_debug;
    X11DisplayGamma gamma(wayland_debug);
    GammaRamp ramp;
    EXPECT_TRUE(gamma.ReadRamp(ramp)) << "the X server still answers";
    EXPECT_TRUE(gamma.SetRamp(ramp));
    EXPECT_TRUE(gamma.SetRamp(ramp));
    EXPECT_THAT(wayland_debug.lines,
                ElementsAre(HasSubstr("the filter cannot change the colours of the screen")));
  }
  EXPECT_FALSE(IsWaylandSession());
}

TEST(X11DisplayGammaWithoutServer, ReadsAndSetsFailQuietly) {
  ScopedEnv no_server("DISPLAY", std::string(":4711"));
  ScopedEnv no_wayland("WAYLAND_DISPLAY", std::nullopt);
  ScopedEnv x11_session("XDG_SESSION_TYPE", std::nullopt);
  sim::SimDebugOutput debug;
  X11DisplayGamma gamma(debug);
  EXPECT_FALSE(gamma.Connected());
  GammaRamp ramp;
  EXPECT_FALSE(gamma.ReadRamp(ramp));
  EXPECT_FALSE(gamma.SetRamp(IdentityRamp()));
  EXPECT_THAT(debug.lines,
              ElementsAre("Could not connect to the X display ':4711': the filter cannot change "
                          "the colours of the screen."));
}

}  // namespace
}  // namespace tavimora::linux_platform
