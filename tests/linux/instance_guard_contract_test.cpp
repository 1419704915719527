#include "contracts/instance_guard_contract.h"

#include <atomic>
#include <thread>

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

  std::shared_ptr<void> Listen(InstanceGuard& first,
                               std::function<std::string(std::string_view)> on_request) {
    first.Listen(std::move(on_request));
    return nullptr;  // the guard listens for as long as it lives
  }

  // From a thread of its own, while this one runs the first's event loop.
  RequestReply Send(InstanceGuard& second, std::string_view line) {
    RequestReply reply;
    std::atomic<bool> returned = false;
    std::thread sender([&] {
      reply = second.SendRequest(line);
      returned = true;
    });
    loop.RunUntil([&] { return returned.load(); });
    sender.join();
    return reply;
  }

  support::TempFolder runtime;
  support::TempFolder cache;
  support::PollLoop loop;
  std::vector<std::string> warnings;
};

INSTANTIATE_TYPED_TEST_SUITE_P(LocalInstanceGuard, InstanceGuardContract, LocalSubject);

}  // namespace
}  // namespace tavimora::contracts
