/*
 * Runs the display gamma contract suites, including the shared-ramp one, against the in-memory
 * gamma with two displays, once keeping 16 and once 8 bits per value. A second client is a
 * forwarding wrapper over the same object, so ramps set through one are read through the other.
 */
#include "contracts/display_gamma_contract.h"

#include "platform/sim/sim_display_gamma.h"

namespace tavimora::contracts {
namespace {

// A later client's view of the same memory.
class SameDisplays : public DisplayGamma {
 public:
  explicit SameDisplays(DisplayGamma& gamma) : gamma_(gamma) {}
  std::vector<DisplayId> Displays() override { return gamma_.Displays(); }
  bool ReadRamp(DisplayId display, GammaRamp& ramp) override {
    return gamma_.ReadRamp(display, ramp);
  }
  bool SetRamp(DisplayId display, const GammaRamp& ramp) override {
    return gamma_.SetRamp(display, ramp);
  }
  // Change notices are not forwarded, so this view never calls back.
  void SetChangeHandler(std::function<void()>) override {}

 private:
  DisplayGamma& gamma_;
};

// Two displays, the primary keeping `kKeptBits` of each value.
template <int kKeptBits>
struct SimSubject {
  static constexpr DisplayGammaAbilities kAbilities{.kept_bits = kKeptBits,
                                                    .shared_with_other_clients = true};
  SimSubject() {
    gamma.screens[sim::SimDisplayGamma::kPrimary].kept_bits = kKeptBits;
    // The second display has id 7 and starts at the identity ramp.
    gamma.Connect(7, IdentityRamp()).kept_bits = kKeptBits;
  }
  DisplayGamma& Gamma() { return gamma; }
  std::unique_ptr<DisplayGamma> Another() { return std::make_unique<SameDisplays>(gamma); }

  sim::SimDisplayGamma gamma;
};

using SimDisplays = testing::Types<SimSubject<16>, SimSubject<8>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Sim, DisplayGammaContract, SimDisplays);
INSTANTIATE_TYPED_TEST_SUITE_P(Sim, DisplayGammaSharedRampContract, SimDisplays);

}  // namespace
}  // namespace tavimora::contracts
