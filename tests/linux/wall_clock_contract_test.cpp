#include "contracts/wall_clock_contract.h"

#include "linux/temp_folder.h"
#include "platform/linux/tz_wall_clock.h"

namespace tavimora::contracts {
namespace {

using linux_platform::testing_support::ScopedEnv;

// The C library's clock in a zone with daylight saving. It hears a clock set by anybody;
// setting the machine's clock is no test's business, so its notices are left out here.
struct TzSubject {
  TzSubject() { tzset(); }
  ~TzSubject() {
    zone.reset();
    tzset();
  }
  WallClock& Clock() { return clock; }

  std::optional<ScopedEnv> zone{std::in_place, "TZ", std::string("Europe/Berlin")};
  linux_platform::TzWallClock clock;
};

INSTANTIATE_TYPED_TEST_SUITE_P(TzWallClock, WallClockContract, TzSubject);

}  // namespace
}  // namespace tavimora::contracts
