#include "contracts/instance_guard_contract.h"

#include <windows.h>

#include "app/instance_names.h"
#include "platform/win32/mutex_instance_guard.h"

namespace tavimora::contracts {
namespace {

// Names of this subject's own, so that nothing else on the machine answers or interferes.
struct MutexSubject {
  std::unique_ptr<InstanceGuard> MakeGuard() {
    return std::make_unique<win32::MutexInstanceGuard>(
        InstanceIdentity{mutex_name, kShowPanelMessage}, window_title,
        std::chrono::milliseconds(200));
  }

  static std::string UniqueName(const char* kind) {
    static int count = 0;
    return "tavimora-contract-" + std::string(kind) + "-" + std::to_string(GetCurrentProcessId()) +
           "-" + std::to_string(++count);
  }

  std::string mutex_name = UniqueName("mutex");
  std::string window_title = UniqueName("window");
  std::vector<std::string> warnings;  // the mutex guard says nothing of its own
};

INSTANTIATE_TYPED_TEST_SUITE_P(MutexInstanceGuard, InstanceGuardContract, MutexSubject);

}  // namespace
}  // namespace tavimora::contracts
