/*
 * Runs the shared autostart contract suite against the in-memory autostart, where the login
 * command is the single stored entry, or nothing when no entry is set.
 */
#include "contracts/autostart_contract.h"

#include "platform/sim/sim_autostart.h"

namespace tavimora::contracts {
namespace {

struct SimSubject {
  Autostart& Entry() { return autostart; }
  std::optional<std::vector<std::string>> LoginCommand() {
    if (!autostart.entry) return std::nullopt;
    return std::vector{*autostart.entry};
  }
  static std::string AProgram() {
    return "/home/li lei/\xE7\xA8\x8B\xE5\xBA\x8F \xC3\x9C/tavimora";
  }

  sim::SimDebugOutput debug;
  sim::SimAutostart autostart;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Sim, AutostartContract, SimSubject);

}  // namespace
}  // namespace tavimora::contracts
