#include "contracts/display_gamma_contract.h"

#include "platform/win32/gdi_display_gamma.h"
#include "win32/under_wine.h"

namespace tavimora::contracts {
namespace {

using win32::GdiDisplayGamma;

// Under Wine the display is Xorg's with the dummy driver, whose XF86VidMode ramp keeps the high
// byte of each value (see gdi_display_gamma_test.cpp); on Windows the ramp read is the ramp set.
struct GdiSubject {
  static inline const DisplayGammaAbilities kAbilities{
      .kept_bits = win32::testing_support::UnderWine() ? 8 : 16, .shared_with_other_clients = true};
  static std::optional<std::string> WhyNotHere() {
    sim::SimDebugOutput debug;
    GdiDisplayGamma gamma(debug);
    const std::vector<DisplayId> displays = gamma.Displays();
    if (GammaRamp ramp; !displays.empty() && gamma.ReadRamp(displays.front(), ramp)) {
      return std::nullopt;
    }
    return "the display has no gamma ramp: under Wine, run on Xorg with the dummy driver "
           "(tests/with-xorg-dummy)";
  }
  GdiSubject() {
    for (const DisplayId display : gamma.Displays()) {
      if (GammaRamp ramp; gamma.ReadRamp(display, ramp)) found.emplace_back(display, ramp);
    }
  }
  // A read that fails says so once on the debug output, as for display 0 here.
  ~GdiSubject() {
    for (const auto& [display, ramp] : found) gamma.SetRamp(display, ramp);
  }

  DisplayGamma& Gamma() { return gamma; }
  std::unique_ptr<DisplayGamma> Another() { return std::make_unique<GdiDisplayGamma>(debug); }

  sim::SimDebugOutput debug;
  GdiDisplayGamma gamma{debug};
  std::vector<std::pair<DisplayId, GammaRamp>> found;
};

INSTANTIATE_TYPED_TEST_SUITE_P(GdiDisplayGamma, DisplayGammaContract, GdiSubject);
INSTANTIATE_TYPED_TEST_SUITE_P(GdiDisplayGamma, DisplayGammaSharedRampContract, GdiSubject);

}  // namespace
}  // namespace tavimora::contracts
