/*
 * Runs the shared settings-store contract suite against the file-backed store. Each subject owns a
 * fresh temporary folder, a simulated debug sink and a store on a folder inside it. Later builds a
 * second store on the same folder and sink, Plant edits the file directly, and the two Where
 * methods give the location text the suite expects. The destructor fails the test if anything
 * reached the debug output.
 */
#include "contracts/settings_store_contract.h"

#include "linux/temp_folder.h"
#include "platform/linux/settings_file_store.h"
#include "platform/sim/sim_debug_output.h"

namespace tavimora::contracts {
namespace {

namespace fs = std::filesystem;
using linux_platform::SettingsFileStore;
using linux_platform::testing_support::ReadText;
using linux_platform::testing_support::WriteText;

struct SettingsFileSubject {
  ~SettingsFileSubject() { EXPECT_THAT(debug.lines, testing::IsEmpty()); }

  SettingsStore& Store() { return store; }
  std::unique_ptr<SettingsStore> Later() {
    return std::make_unique<SettingsFileStore>(Folder(), debug);
  }
  // As a person writes it into the file.
  void Plant(const std::string& key_path, const std::string& name, ValueType type,
             std::int32_t integer, const std::string& text) {
    fs::create_directories(Folder());
    // Parsing the existing file keeps values planted earlier; with no file yet it starts from an
    // empty document.
    auto document = fs::exists(store.FilePath())
                        ? linux_platform::ParseSettings(ReadText(store.FilePath())).document
                        : linux_platform::SettingsDocument{};
    document[key_path][name] = {type, integer, text};
    WriteText(store.FilePath(), linux_platform::FormatSettings(document));
  }
  std::string TypeWhere(const std::string&) { return store.FilePath().string(); }
  std::string MissingWhere(const std::string& key_path) {
    return "[" + key_path + "] of " + store.FilePath().string();
  }

  fs::path Folder() const { return temp.Path() / "config" / "tavimora"; }

  linux_platform::testing_support::TempFolder temp;
  sim::SimDebugOutput debug;
  // Declared after temp and debug because it uses both, and members are built in declaration
  // order.
  SettingsFileStore store{Folder(), debug};
};

INSTANTIATE_TYPED_TEST_SUITE_P(SettingsFile, SettingsStoreContract, SettingsFileSubject);

}  // namespace
}  // namespace tavimora::contracts
