/*
 * Runs both display gamma contracts against the X11 gamma on the server named by DISPLAY;
 * WhyNotHere gives the reason to skip when none is set. Each subject saves every ramp it can read
 * when it is built. On destruction it writes them back, finishes the uploads and expects no debug
 * output.
 */
#include "contracts/display_gamma_contract.h"

#include "linux/temp_folder.h"
#include "platform/linux/x11_display_gamma.h"

namespace tavimora::contracts {
namespace {

using linux_platform::X11DisplayGamma;
using linux_platform::testing_support::ScopedEnv;

// The X server the test program is started on: Xvfb, or Xorg with the dummy driver.
struct X11Subject {
  static constexpr DisplayGammaAbilities kAbilities{.shared_with_other_clients = true};
  static std::optional<std::string> WhyNotHere() {
    if (std::getenv("DISPLAY") != nullptr) return std::nullopt;
    return "no DISPLAY: run under tests/with-xvfb";
  }
  X11Subject() {
    for (const DisplayId display : gamma.Displays()) {
      if (GammaRamp ramp; gamma.ReadRamp(display, ramp)) found.emplace_back(display, ramp);
    }
  }
  ~X11Subject() {
    for (const auto& [display, ramp] : found) gamma.SetRamp(display, ramp);
    gamma.FinishUploads();
    EXPECT_THAT(debug.lines, testing::IsEmpty());
  }

  DisplayGamma& Gamma() { return gamma; }
  std::unique_ptr<DisplayGamma> Another() { return std::make_unique<X11DisplayGamma>(debug); }

  // These members come before `gamma`, so the environment says X11 and has no Wayland display
  // before the gamma object is constructed.
  ScopedEnv no_wayland{"WAYLAND_DISPLAY", std::nullopt};
  ScopedEnv x11_session{"XDG_SESSION_TYPE", std::string("x11")};
  sim::SimDebugOutput debug;
  X11DisplayGamma gamma{debug};
  std::vector<std::pair<DisplayId, GammaRamp>> found;
};

INSTANTIATE_TYPED_TEST_SUITE_P(X11DisplayGamma, DisplayGammaContract, X11Subject);
INSTANTIATE_TYPED_TEST_SUITE_P(X11DisplayGamma, DisplayGammaSharedRampContract, X11Subject);

}  // namespace
}  // namespace tavimora::contracts
