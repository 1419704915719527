/*
 * Tests RegistrySettingsStore against the real current-user registry, both through ConfigStore and
 * by opening keys directly. Values land under the program's key as REG_DWORD or REG_SZ. Texts
 * round-trip as UTF-16. Values of a wrong type or size throw a RegistryError whose message names
 * the full key. Opening a key without creating it leaves the registry untouched. The fixture
 * removes the config key before and after each test. A second store built later reads back what
 * the first wrote, so the values outlast the store object that wrote them.
 */
#include "platform/win32/registry_settings_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/sim_debug_output.h"
#include "platform/win32/run_key_autostart.h"
#include "settings/config_store.h"
#include "settings/run_entry.h"
#include "win32/user_registry.h"

namespace tavimora::win32 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace testing_support;

// The program's key as a person finds it in the registry editor: the Chinese component is
// addressed through its UTF-16 characters, whatever the ANSI code page.
const std::wstring kConfigPath =
    L"Software\\\u5e94\u7528\u7a0b\u5e8f\u5411\u5bfc\u751f\u6210\u7684\u672c\u5730\u5e94\u7528"
    L"\u7a0b\u5e8f\\Tavimora\\Config";
// The full key name that error messages quote. The expected messages in the type test are built
// from it, so a change to the hive or to kConfigKey shows up there.
const std::string kConfigName = std::string("HKEY_CURRENT_USER\\") + kConfigKey;

class RegistrySettingsStoreTest : public ::testing::Test {
 protected:
  // The skip comes before the deletion, so a run that may not change the registry touches nothing.
  // Deleting first means no test sees values left by an earlier run.
  void SetUp() override {
    TAVIMORA_SKIP_UNLESS_REGISTRY_MAY_CHANGE();
    DeleteKeyTree(kConfigPath);
  }
  // TearDown also runs for skipped tests, so the same check guards the deletion here.
  void TearDown() override {
    if (MayChangeUserRegistry()) DeleteKeyTree(kConfigPath);
  }

  sim::SimDebugOutput debug;
  RegistrySettingsStore store;
  // Not reached: every test stores autorun before reading it.
  RunKeyAutostart autostart{debug};
  RunEntry run_entry{autostart, debug};
  ConfigStore config{store, debug, run_entry};
};

TEST_F(RegistrySettingsStoreTest, EveryValueIsStoredUnderTheProgramsKeyWithItsType) {
  // On a freshly deleted key, 20 comes back, which is what ConfigStore reports when no pos value
  // is stored.
  EXPECT_EQ(config.ReadPos(), 20);
  EXPECT_TRUE(KeyExists(kConfigPath)) << "a read creates the key";
  config.WritePos(35);
  config.WriteAutorun(0);
  config.WriteCurrentVersion("2.0");
  config.WriteUid("4F1C0D2E-AAAA-BBBB-CCCC-0123456789AB");

  const RawValue pos = ReadRaw(kConfigPath, L"pos");
  EXPECT_EQ(pos.type, static_cast<DWORD>(REG_DWORD));
  // A REG_DWORD is 4 bytes with the low byte first, so 35 is stored as 35, 0, 0, 0.
  EXPECT_THAT(pos.data, ElementsAre(35, 0, 0, 0));
  const RawValue autorun = ReadRaw(kConfigPath, L"autorun");
  EXPECT_EQ(autorun.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_THAT(autorun.data, ElementsAre(0, 0, 0, 0));
  const RawValue version = ReadRaw(kConfigPath, L"currentversion");
  EXPECT_EQ(version.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(version.data, TextData(L"2.0"));
  EXPECT_EQ(ReadRaw(kConfigPath, L"uid").data, TextData(L"4F1C0D2E-AAAA-BBBB-CCCC-0123456789AB"));

  // A new store and a new debug output stand for a later start of the program. Only three log
  // lines are expected for four reads, because ReadPos logs nothing.
  sim::SimDebugOutput later_debug;
  RegistrySettingsStore later;
  ConfigStore later_config{later, later_debug, run_entry};
  EXPECT_EQ(later_config.ReadPos(), 35);
  EXPECT_EQ(later_config.ReadAutorun(), 0);
  EXPECT_EQ(later_config.ReadCurrentVersion(), "2.0");
  EXPECT_EQ(later_config.ReadUid(), "4F1C0D2E-AAAA-BBBB-CCCC-0123456789AB");
  EXPECT_THAT(later_debug.lines, ElementsAre("GetRegAutoRun:0", "GetRegVersion2.0",
                                             "GetRegUid:4F1C0D2E-AAAA-BBBB-CCCC-0123456789AB"));
}

TEST_F(RegistrySettingsStoreTest, ReadsTextsWithoutTheirZeroOrWithoutData) {
  // The value is written with exactly its 6 bytes and no terminating zero. ReadString must
  // therefore stop at the end of the data instead of searching for a zero.
  const std::wstring unterminated = L"2.1";
  ASSERT_TRUE(WriteRaw(kConfigPath, L"currentversion", REG_SZ, unterminated.data(),
                       unterminated.size() * sizeof(wchar_t)));
  // A REG_SZ value with no data at all must read as empty text, not as a failure.
  ASSERT_TRUE(WriteRaw(kConfigPath, L"empty", REG_SZ, nullptr, 0));

  // With false, OpenKey only opens the key; the WriteRaw calls above have already made it.
  const auto key = store.OpenKey(kConfigKey, false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadString("currentversion"), "2.1") << "a text without its zero";
  EXPECT_EQ(key->ReadString("empty"), "");
}

TEST_F(RegistrySettingsStoreTest, TextsInAnyScriptRoundTrip) {
  const std::string text = "\xe7\x89\x88\xe6\x9c\xac 2.0 \xc3\x9c \xf0\x9f\x8c\x99";  // 版本 Ü 🌙
  config.WriteCurrentVersion(text);
  EXPECT_EQ(config.ReadCurrentVersion(), text);
  EXPECT_EQ(ReadRaw(kConfigPath, L"currentversion").data,
            TextData(L"\u7248\u672c 2.0 \u00dc \U0001f319"));
}

TEST_F(RegistrySettingsStoreTest, TypesTheProgramNeverWritesFailTheReadWithTheTypeNamed) {
  const std::vector<BYTE> text = TextData(L"35");
  const BYTE bytes[] = {1, 2};
  // Each case writes a raw value, reads it as an integer or as text, and expects a RegistryError
  // whose what() equals the message exactly.
  struct Case {
    const wchar_t* name;
    DWORD type;
    const void* data;
    std::size_t size;
    bool read_as_integer;
    std::string message;
  };
  const Case cases[] = {
      {L"pos", REG_BINARY, bytes, sizeof bytes, true,
       "Invalid data type for 'pos': it is stored as REG_BINARY but must be REG_DWORD. Correct "
       "or delete the value in " +
           kConfigName + "."},
      {L"pos", REG_DWORD, bytes, sizeof bytes, true,
       "Invalid data for 'pos': a REG_DWORD holds 4 bytes, this one 2. Correct or delete the "
       "value in " +
           kConfigName + "."},
      {L"uid", REG_MULTI_SZ, text.data(), text.size(), false,
       "Invalid data type for 'uid': it is stored as REG_MULTI_SZ but must be REG_SZ. Correct or "
       "delete the value in " +
           kConfigName + "."},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteRaw(kConfigPath, c.name, c.type, c.data, c.size));
    const auto key = store.OpenKey(kConfigKey, false);
    ASSERT_TRUE(key);
    // The store takes narrow names, so the wide name is narrowed one character at a time. This
    // works because every name here is ASCII.
    const std::string name(c.name, c.name + std::wcslen(c.name));
    try {
      // The comma expression gives both branches type int, so the conditional compiles; its result
      // is thrown away.
      c.read_as_integer ? key->ReadInteger(name) : (key->ReadString(name), 0);
      // Reached only when the read returned instead of throwing.
      ADD_FAILURE() << "no error for: " << c.message;
    } catch (const RegistryError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

TEST_F(RegistrySettingsStoreTest, LookingCreatesNothing) {
  // Without creation, a missing key comes back as null and not as an error.
  EXPECT_EQ(store.OpenKey(kConfigKey, false), nullptr);
  EXPECT_FALSE(KeyExists(kConfigPath)) << "looking must not create anything";
  EXPECT_THAT(debug.lines, IsEmpty()) << "a key not created yet is no failure";
}

TEST_F(RegistrySettingsStoreTest, AKeyThatCannotBeCreatedFailsWithTheReason) {
  // The registry takes no key name longer than 255 characters.
  const std::string too_long = "Software\\Tavimora tests\\" + std::string(300, 'x');
  try {
    // With creation asked for, the over-long name makes OpenKey throw. The system's reason between
    // the checked prefix and suffix is not pinned down.
    store.OpenKey(too_long, true);
    ADD_FAILURE() << "a key name of 300 characters was created";
  } catch (const RegistryError& error) {
    EXPECT_THAT(error.what(), ::testing::StartsWith("Could not open the settings key "
                                                    "HKEY_CURRENT_USER\\" +
                                                    too_long + ": "));
    EXPECT_THAT(error.what(), ::testing::EndsWith("make sure your account may read and change "
                                                  "this key."));
  }
  // The parent may already have been made before the failing component. It is removed whether or
  // not it exists.
  DeleteKeyTree(L"Software\\Tavimora tests");  // a parent made on the way
}

}  // namespace
}  // namespace tavimora::win32
