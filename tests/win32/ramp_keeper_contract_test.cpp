#include "contracts/ramp_keeper_contract.h"

#include "platform/sim/sim_debug_output.h"
#include "platform/win32/registry_ramp_keeper.h"
#include "win32/user_registry.h"

namespace tavimora::contracts {
namespace {

namespace registry = win32::testing_support;
using win32::RegistryRampKeeper;

const std::wstring kKeyPath = L"Software\\应用程序向导生成的本地应用程序\\Tavimora\\Captured ramps";

struct RegistrySubject {
  static std::optional<std::string> WhyNotHere() {
    if (registry::MayChangeUserRegistry()) return std::nullopt;
    return "changes the current user's registry: run under Wine or set "
           "TAVIMORA_TESTS_MAY_CHANGE_REGISTRY=1";
  }
  RegistrySubject() { DeleteKept(); }
  ~RegistrySubject() {
    EXPECT_THAT(debug.lines, testing::IsEmpty());
    DeleteKept();
  }
  // The keeper's key, and the one where earlier versions kept the captures.
  static void DeleteKept() {
    registry::DeleteKeyTree(kKeyPath);
    registry::DeleteKeyTree(L"Software\\Tavimora");
  }

  CapturedRampKeeper& Keeper() { return keeper; }
  std::unique_ptr<CapturedRampKeeper> NextStart() {
    return std::make_unique<RegistryRampKeeper>(debug);
  }
  void Store(const std::string& stored) {
    // The value as the keeper writes it: binary data in its key.
    keeper.Save({});
    ASSERT_TRUE(
        registry::WriteRaw(kKeyPath, L"captured ramp", REG_BINARY, stored.data(), stored.size()));
  }
  static std::string StoredForm(const std::vector<KeptCapture>& captures) {
    return EncodeKeptCaptures(captures);
  }
  // The 768 words as they stand in memory, as earlier versions kept them.
  static std::string EarlierForm(const GammaRamp& ramp) {
    return std::string(reinterpret_cast<const char*>(&ramp), sizeof ramp);
  }

  sim::SimDebugOutput debug;
  RegistryRampKeeper keeper{debug};
};

INSTANTIATE_TYPED_TEST_SUITE_P(Registry, RampKeeperContract, RegistrySubject);

}  // namespace
}  // namespace tavimora::contracts
