#include <wayland-client.h>

#include "contracts/display_gamma_contract.h"
#include "linux/poll_loop.h"
#include "platform/wayland/wlr_display_gamma.h"
#include "wayland/compositor/test_compositor.h"

namespace tavimora::contracts {
namespace {

using testing_support::TestCompositor;
using wayland_platform::CompositorConnection;
using wayland_platform::WlrDisplayGamma;

// The tests' compositor with two outputs of different curve lengths. Only the client holding
// an output's gamma control reaches its curves, and the compositor puts back its own when the
// control goes.
struct WlrSubject {
  static constexpr DisplayGammaAbilities kAbilities{.shared_with_other_clients = false};

  WlrSubject() {
    compositor.AddOutput(256);
    compositor.AddOutput(1024);
    gamma = std::make_unique<WlrDisplayGamma>(
        CompositorConnection(wl_display_connect_to_fd(compositor.ConnectClient())), debug,
        loop.Watcher());
  }
  ~WlrSubject() {
    gamma.reset();
    EXPECT_THAT(debug.lines, testing::IsEmpty());
  }

  DisplayGamma& Gamma() { return *gamma; }

  TestCompositor compositor;
  linux_platform::testing_support::PollLoop loop;
  sim::SimDebugOutput debug;
  std::unique_ptr<WlrDisplayGamma> gamma;
};

INSTANTIATE_TYPED_TEST_SUITE_P(WlrDisplayGamma, DisplayGammaContract, WlrSubject);

}  // namespace
}  // namespace tavimora::contracts
