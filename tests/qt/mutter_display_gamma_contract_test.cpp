#include <QtGlobal>

#include "contracts/display_gamma_contract.h"
#include "gui_test_app.h"
#include "platform/qt/mutter_display_gamma.h"

namespace tavimora::contracts {
namespace {

using qt::MutterDisplayGamma;

// GNOME's display configuration as its stand-in answers on a private bus: two CRTCs, curves
// of 256 and 1024 entries, the primary monitor on the longer. The service keeps the curves
// set, and every client reads them.
struct MutterSubject {
  static constexpr DisplayGammaAbilities kAbilities{.shared_with_other_clients = true};

  // Never a desktop's own service: the contract sets its curves.
  static std::optional<std::string> WhyNotHere() {
    if (qEnvironmentVariableIsSet("TAVIMORA_MUTTER_STAND_IN")) return std::nullopt;
    return "no stand-in of GNOME's display configuration: run under "
           "tests/gnome/with-mutter-stand-in";
  }
  MutterSubject() {
    EXPECT_TRUE(Ready(gamma)) << "the CRTCs never came";
    for (const DisplayId display : gamma.Displays()) {
      if (GammaRamp ramp; gamma.ReadRamp(display, ramp)) found.emplace_back(display, ramp);
    }
  }
  ~MutterSubject() {
    for (const auto& [display, ramp] : found) gamma.SetRamp(display, ramp);
    gamma.FinishUploads();
    EXPECT_THAT(debug.lines, testing::IsEmpty());
  }

  DisplayGamma& Gamma() { return gamma; }
  std::unique_ptr<DisplayGamma> Another() {
    auto other = std::make_unique<MutterDisplayGamma>(debug);
    EXPECT_TRUE(Ready(*other)) << "the other client never saw the CRTCs";
    return other;
  }

  // The service tells the CRTCs and their curves in its own time.
  static bool Ready(MutterDisplayGamma& gamma) {
    return qt_testing::WaitFor([&gamma] { return gamma.Displays().size() == 2; });
  }

  qt_testing::GuiApp app;
  sim::SimDebugOutput debug;
  MutterDisplayGamma gamma{debug};
  std::vector<std::pair<DisplayId, GammaRamp>> found;
};

INSTANTIATE_TYPED_TEST_SUITE_P(MutterDisplayGamma, DisplayGammaContract, MutterSubject);
INSTANTIATE_TYPED_TEST_SUITE_P(MutterDisplayGamma, DisplayGammaSharedRampContract, MutterSubject);

}  // namespace
}  // namespace tavimora::contracts
