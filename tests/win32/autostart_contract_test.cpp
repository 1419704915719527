/*
 * Runs the shared autostart contract tests against the Run-key autostart, with each test starting
 * and ending without the "tavimora" value under the current user's Run key. LoginCommand reads
 * that value's raw bytes and splits them as the system would at logon. WhyNotHere gives a reason
 * not to run unless changing the user's registry is allowed.
 */
#include "contracts/autostart_contract.h"

#include <windows.h>
// Needs the types of windows.h before it.
#include <shellapi.h>

#include "platform/win32/run_key_autostart.h"
#include "platform/win32/wide_text.h"
#include "win32/user_registry.h"

namespace tavimora::contracts {
namespace {

namespace registry = win32::testing_support;

const std::wstring kRunPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

struct RunKeySubject {
  static std::optional<std::string> WhyNotHere() {
    if (registry::MayChangeUserRegistry()) return std::nullopt;
    return "changes the current user's registry: run under Wine or set "
           "TAVIMORA_TESTS_MAY_CHANGE_REGISTRY=1";
  }
  // Deleting both before and after means no test sees a value left by an earlier run, and none
  // leaves one behind.
  RunKeySubject() { Forget(); }
  ~RunKeySubject() { Forget(); }
  static void Forget() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunPath.c_str(), L"tavimora"); }

  Autostart& Entry() { return autostart; }
  // The Run value's command line as the system splits it at logon.
  std::optional<std::vector<std::string>> LoginCommand() {
    const registry::RawValue value = registry::ReadRaw(kRunPath, L"tavimora");
    if (!value.exists) return std::nullopt;
    std::wstring command(reinterpret_cast<const wchar_t*>(value.data.data()),
                         value.data.size() / sizeof(wchar_t));
    // Raw data may end in zero characters; cutting at the first zero keeps them out of the split.
    command.resize(std::wstring_view(command.c_str()).size());
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(command.c_str(), &count);
    std::vector<std::string> split;
    // When CommandLineToArgvW fails, the result is an empty list rather than nullopt.
    for (int i = 0; arguments != nullptr && i < count; ++i) {
      split.push_back(win32::WideToUtf8(arguments[i]));
    }
    LocalFree(arguments);
    return split;
  }
  // The path holds spaces and bytes outside ASCII.
  static std::string AProgram() {
    return "C:\\Program Files\\Tavimora \xE6\xB5\x8B\xE8\xAF\x95 \xC3\x9C\\tavimora.exe";
  }

  sim::SimDebugOutput debug;
  win32::RunKeyAutostart autostart{debug};
};

INSTANTIATE_TYPED_TEST_SUITE_P(RunKeyAutostart, AutostartContract, RunKeySubject);

}  // namespace
}  // namespace tavimora::contracts
