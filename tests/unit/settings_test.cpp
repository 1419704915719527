/*
 * Checks ConfigStore reading and writing the pos, autorun, currentversion and uid values in the
 * simulated settings store, along with the exact debug lines each step writes. It also checks
 * RunEntry adding and removing the autostart entry. The fixture wires one store, one debug sink
 * and one autostart into a RunEntry and a ConfigStore.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/sim_autostart.h"
#include "platform/sim/sim_debug_output.h"
#include "platform/sim/sim_settings_store.h"
#include "settings/config_store.h"
#include "settings/run_entry.h"

namespace tavimora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class SettingsTest : public testing::Test {
 protected:
  // std::exchange hands back the collected lines and leaves the log empty, so each check sees only
  // the lines written since the last call.
  std::vector<std::string> TakeLines() { return std::exchange(debug.lines, {}); }
  // Gives direct access to the raw values under kConfigKey, bypassing ConfigStore, so tests can
  // plant wrong types or inspect what was stored.
  sim::SimSettingsStore::Key& Config() { return store.keys[kConfigKey]; }

  sim::SimSettingsStore store;
  sim::SimDebugOutput debug;
  sim::SimAutostart autostart;
  // run_entry is declared before config because config is built with it, and members are
  // constructed in declaration order.
  RunEntry run_entry{autostart, debug};
  ConfigStore config{store, debug, run_entry};
};

TEST_F(SettingsTest, FirstStartCreatesTheKeyAndUsesTheDefaults) {
  EXPECT_EQ(config.ReadPos(), 20);
  EXPECT_EQ(store.keys.count(kConfigKey), 1u) << "a read creates the key";
  EXPECT_EQ(config.ReadAutorun(), 1);
  EXPECT_EQ(config.ReadCurrentVersion(), "null");
  EXPECT_EQ(config.ReadUid(), "null");
  // Reading the missing autorun value falls back to 1 and adds the run entry. That step logs the
  // program path and ERROR_SUCCESS between the autorun and version lines.
  EXPECT_THAT(TakeLines(),
              ElementsAre("LoadPercent pos not exist!!!", "GetRegAutoRun autorun not exist!!!",
                          "/opt/tavimora/bin/tavimora", "ERROR_SUCCESS",
                          "GetRegVersion version not exist!!!", "GetRegUid uid not exist!!!"));
  EXPECT_EQ(autostart.entry, "/opt/tavimora/bin/tavimora");
  EXPECT_EQ(Config().count("autorun"), 0u) << "reading the default stores nothing";
  // open_keys back at 0 shows that every key opened for these reads was closed again.
  EXPECT_EQ(store.open_keys, 0);
}

TEST_F(SettingsTest, WritersLogOnlyWhenTheyCreateTheValue) {
  config.WritePos(35);
  config.WritePos(40);
  config.WriteAutorun(0);
  config.WriteCurrentVersion("2.0");
  config.WriteUid("ABC");
  config.WriteUid("DEF");
  // Only the first write of each name logs; the second WritePos and WriteUid replace the value
  // silently.
  EXPECT_THAT(TakeLines(), ElementsAre("created key pos!!!", "created key autorun!!!",
                                       "created key currentversion!!!", "created key uid!!!"));
  EXPECT_EQ(config.ReadPos(), 40);
  EXPECT_EQ(Config()["currentversion"].type, ValueType::String);
  EXPECT_EQ(config.ReadUid(), "DEF");
}

TEST_F(SettingsTest, StoredValuesAreReturnedUncheckedAndLogged) {
  Config()["pos"] = {ValueType::Dword, 150, {}};
  Config()["autorun"] = {ValueType::Dword, 7, {}};
  Config()["currentversion"] = {ValueType::String, 0, ""};
  Config()["uid"] = {ValueType::ExpandString, 0, "%HOME%"};
  // 150 and -5 come back exactly as stored. A pos read logs nothing, autorun and uid log their
  // values, and currentversion logs its name alone.
  EXPECT_EQ(config.ReadPos(), 150);
  EXPECT_EQ(config.ReadAutorun(), 7);
  EXPECT_EQ(config.ReadCurrentVersion(), "");
  EXPECT_EQ(config.ReadUid(), "%HOME%");
  EXPECT_THAT(TakeLines(), ElementsAre("GetRegAutoRun:7", "GetRegVersion", "GetRegUid:%HOME%"));
  Config()["pos"] = {ValueType::Dword, -5, {}};
  EXPECT_EQ(config.ReadPos(), -5);
  EXPECT_FALSE(autostart.entry) << "a stored choice leaves the entry alone";
}

TEST_F(SettingsTest, AValueOfTheWrongTypeRaisesAnErrorNamingItAndClosesTheKey) {
  Config()["pos"] = {ValueType::String, 0, "35"};
  try {
    config.ReadPos();
    FAIL() << "no error";
  } catch (const RegistryError& error) {
    // The message names the value, the type found and the type expected, using the registry's type
    // names.
    EXPECT_THAT(error.what(), testing::HasSubstr("'pos'"));
    EXPECT_THAT(error.what(), testing::HasSubstr("REG_SZ"));
    EXPECT_THAT(error.what(), testing::HasSubstr("REG_DWORD"));
  }
  // The key is closed even though the read ended in an exception.
  EXPECT_EQ(store.open_keys, 0);
  Config()["uid"] = {ValueType::Dword, 1, {}};
  EXPECT_THROW(config.ReadUid(), RegistryError);
}

TEST_F(SettingsTest, AStoreThatCannotBeOpenedGivesTheDefaults) {
  // With no key to open, every read gives a default without adding the run entry. The text values
  // come back as nullopt rather than the "null" a freshly created key yields.
  store.open_fails = true;
  EXPECT_EQ(config.ReadPos(), 20);
  EXPECT_EQ(config.ReadAutorun(), 1);
  EXPECT_EQ(config.ReadCurrentVersion(), std::nullopt) << "no text at all, not null";
  EXPECT_EQ(config.ReadUid(), std::nullopt);
  EXPECT_FALSE(autostart.entry);
  EXPECT_EQ(store.open_keys, 0);
}

// Whatever stops the store, the user hears of it once: at the first write it stops. The log
// has it once however often it is met, until a write succeeds again.
TEST_F(SettingsTest, AFailingStoreIsLoggedOnceAndRaisedByTheFirstWriteItStops) {
  // Each case names a SimSettingsStore flag through a pointer to member, so the same steps run
  // once with opening refused and once with writing refused.
  const struct {
    const char* failure;
    bool sim::SimSettingsStore::*fails;
    const char* reason;
  } cases[] = {
      {"key refused", &sim::SimSettingsStore::open_fails, "access is refused"},
      {"write refused", &sim::SimSettingsStore::write_fails, "Failed to set data for 'pos'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    sim::SimSettingsStore failing;
    sim::SimDebugOutput failing_debug;
    // Each case gets a fresh store and log; run_entry is shared with the fixture.
    ConfigStore failing_config{failing, failing_debug, run_entry};
    failing.keys[kConfigKey]["pos"] = {ValueType::Dword, 20, {}};
    failing.*c.fails = true;

    // This read adds nothing to the log whether or not it fails, and the write after it still
    // throws.
    failing_config.ReadPos();
    try {
      failing_config.WritePos(80);
      ADD_FAILURE() << "the lost level went unsaid";
    } catch (const RegistryError& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(c.reason));
    }
    failing_config.ReadPos();
    // After the first throw, a failing WritePos returns false instead of throwing, and neither
    // these writes nor the read above add to the log.
    EXPECT_FALSE(failing_config.WritePos(81)) << "said once is enough";
    EXPECT_FALSE(failing_config.WritePos(82));
    EXPECT_EQ(failing.keys[kConfigKey]["pos"].integer, 20);
    EXPECT_THAT(failing_debug.lines, ElementsAre(testing::HasSubstr(c.reason)));

    failing.*c.fails = false;
    // A successful write clears the reported state, so the next failure throws again.
    EXPECT_TRUE(failing_config.WritePos(83));
    failing.*c.fails = true;
    EXPECT_THROW(failing_config.WritePos(84), RegistryError) << "failing again is news";
    EXPECT_EQ(failing.open_keys, 0);
  }
}

// AddRunEntry logs the program path and then its result, and each RemoveRunEntry logs a result,
// including a second removal. When autostart cannot be opened, adding logs only the path and
// removing logs nothing.
TEST_F(SettingsTest, RunEntryAddsAndRemovesAndIsQuietWhenItCannotWrite) {
  run_entry.AddRunEntry();
  EXPECT_EQ(autostart.entry, autostart.program_path);
  run_entry.RemoveRunEntry();
  run_entry.RemoveRunEntry();  // removing a missing entry is no error
  EXPECT_FALSE(autostart.entry);
  EXPECT_THAT(TakeLines(), ElementsAre(autostart.program_path, "ERROR_SUCCESS", "ERROR_SUCCESS",
                                       "ERROR_SUCCESS"));
  autostart.open_fails = true;
  run_entry.AddRunEntry();
  run_entry.RemoveRunEntry();
  EXPECT_THAT(TakeLines(), ElementsAre(autostart.program_path));
}

}  // namespace
}  // namespace tavimora
