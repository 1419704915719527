/*
 * Runs the shared RampKeeper contract tests against RuntimeRampKeeper. The subject builds every
 * keeper on one temporary folder, so a keeper from NextStart() sees what an earlier one saved, as
 * the program's next start would. Its destructor fails any test that left lines in the debug
 * output.
 */
#include "contracts/ramp_keeper_contract.h"

#include "linux/temp_folder.h"
#include "platform/linux/runtime_ramp_keeper.h"
#include "platform/sim/sim_debug_output.h"

namespace tavimora::contracts {
namespace {

using linux_platform::RuntimeRampKeeper;

struct RuntimeFileSubject {
  ~RuntimeFileSubject() { EXPECT_THAT(debug.lines, testing::IsEmpty()); }

  CapturedRampKeeper& Keeper() { return keeper; }
  // Each call gives a fresh keeper on the same folder, with no state carried over from the
  // fixture's keeper.
  std::unique_ptr<CapturedRampKeeper> NextStart() {
    return std::make_unique<RuntimeRampKeeper>(Folder(), debug);
  }
  void Store(const std::string& stored) {
    std::filesystem::create_directories(Folder());
    linux_platform::testing_support::WriteText(keeper.FilePath(), stored);
  }
  static std::string StoredForm(const std::vector<KeptCapture>& captures) {
    return EncodeKeptCaptureFile(captures);
  }
  // Version 1 of the file: the magic, the version and the 768 words.
  static std::string EarlierForm(const GammaRamp& ramp) {
    // The length 10 keeps the zero bytes inside the literal, where a plain C string would stop at
    // the first one. The current encoding of one capture follows, with its first 8 bytes dropped.
    return std::string("TVMRAMP\0\1\0", 10) + EncodeKeptCaptures({{0, ramp}}).substr(8);
  }

  std::filesystem::path Folder() const { return temp.Path() / "tavimora"; }

  linux_platform::testing_support::TempFolder temp;
  sim::SimDebugOutput debug;
  // Declared after temp and debug, so both exist when Folder() and debug are used here.
  RuntimeRampKeeper keeper{Folder(), debug};
};

INSTANTIATE_TYPED_TEST_SUITE_P(RuntimeFile, RampKeeperContract, RuntimeFileSubject);

}  // namespace
}  // namespace tavimora::contracts
