#include "contracts/instance_guard_contract.h"

#include "app/instance_names.h"
#include "linux/poll_loop.h"
#include "linux/temp_folder.h"
#include "platform/linux/instance_guard_local.h"

namespace tavimora::contracts {
namespace {

namespace support = linux_platform::testing_support;

// One logged-on user with a runtime folder of the test's own.
struct LocalSubject {
  std::unique_ptr<InstanceGuard> MakeGuard() {
    return std::make_unique<linux_platform::LocalInstanceGuard>(
        std::vector{runtime.Path() / "tavimora", cache.Path() / "tavimora"}, kInstanceIdentity,
        std::chrono::milliseconds(200),
        [this](const std::string& message) { warnings.push_back(message); }, loop.Watcher());
  }

  support::TempFolder runtime;
  support::TempFolder cache;
  support::PollLoop loop;
  std::vector<std::string> warnings;
};

INSTANTIATE_TYPED_TEST_SUITE_P(LocalInstanceGuard, InstanceGuardContract, LocalSubject);

}  // namespace
}  // namespace tavimora::contracts
