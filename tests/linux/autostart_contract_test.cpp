/*
 * Runs the shared autostart contract against XdgAutostart, which writes its entry into a temporary
 * folder. LoginCommand reads the written Exec line back as a desktop would; with no entry file,
 * there is no login command.
 */
#include "contracts/autostart_contract.h"

#include "linux/desktop_entry_text.h"
#include "linux/temp_folder.h"
#include "platform/linux/xdg_autostart.h"

namespace tavimora::contracts {
namespace {

namespace support = linux_platform::testing_support;

struct XdgSubject {
  Autostart& Entry() { return autostart; }
  // The Exec line as a desktop reads it.
  std::optional<std::vector<std::string>> LoginCommand() {
    if (!std::filesystem::exists(autostart.EntryPath())) return std::nullopt;
    return support::ExecArguments(
        support::KeyValue(support::ReadText(autostart.EntryPath()), "Exec"));
  }
  static std::string AProgram() {
    // A path with spaces and bytes outside ASCII, to exercise quoting and escaping.
    return "/home/li lei/\xE7\xA8\x8B\xE5\xBA\x8F \xC3\x9C/tavimora";
  }

  support::TempFolder temp;
  sim::SimDebugOutput debug;
  linux_platform::XdgAutostart autostart{temp.Path() / "autostart", debug};
};

INSTANTIATE_TYPED_TEST_SUITE_P(XdgAutostart, AutostartContract, XdgSubject);

}  // namespace
}  // namespace tavimora::contracts
