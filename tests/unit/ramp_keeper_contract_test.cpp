/*
 * Runs the shared RampKeeperContract typed tests on the sim keeper. SimSubject hands the contract
 * the keeper under test, a second keeper standing for a later start that forwards each call to the
 * same sim object, a way to plant raw stored bytes, and the stored forms to compare against.
 */
#include "contracts/ramp_keeper_contract.h"

#include "platform/sim/sim_captured_ramp_keeper.h"

namespace tavimora::contracts {
namespace {

// A later start's view of the same memory.
class SameMemory : public CapturedRampKeeper {
 public:
  explicit SameMemory(sim::SimCapturedRampKeeper& kept) : kept_(kept) {}
  bool CanKeep() override { return kept_.CanKeep(); }
  std::vector<KeptCapture> Load() override { return kept_.Load(); }
  void Save(const std::vector<KeptCapture>& captures) override { kept_.Save(captures); }

 private:
  sim::SimCapturedRampKeeper& kept_;
};

struct SimSubject {
  CapturedRampKeeper& Keeper() { return keeper; }
  std::unique_ptr<CapturedRampKeeper> NextStart() { return std::make_unique<SameMemory>(keeper); }
  void Store(const std::string& stored) { keeper.bytes = stored; }
  static std::string StoredForm(const std::vector<KeptCapture>& captures) {
    return EncodeKeptCaptures(captures);
  }
  static std::string EarlierForm(const GammaRamp& ramp) {
    // The current encoding of one capture with its first eight characters removed.
    return EncodeKeptCaptures({{0, ramp}}).substr(8);
  }

  sim::SimCapturedRampKeeper keeper;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Sim, RampKeeperContract, SimSubject);

}  // namespace
}  // namespace tavimora::contracts
