#pragma once

// What every SettingsStore does. Instantiate the suite with a type that has
//   SettingsStore& Store();                                  the store of this start
//   std::unique_ptr<SettingsStore> Later();                  one of a later start, same place
//   void Plant(const std::string& key_path, const std::string& name, ValueType type,
//              std::int32_t integer, const std::string& text);   as another program stores it
//   std::string TypeWhere(const std::string& key_path);      where a wrong type is said to be
//   std::string MissingWhere(const std::string& key_path);   where a missing value is said to be
// and, where the place may be missing, `static std::optional<std::string> WhyNotHere()`.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/autostart.h"
#include "platform/settings_store.h"
#include "platform/sim/sim_debug_output.h"
#include "settings/config_store.h"
#include "settings/run_entry.h"

namespace tavimora::contracts {

// The program's own key, whose Chinese part a person finds as such in the registry editor.
inline const std::string kContractKey = kConfigKey;
inline const std::string kContractKeyParent = kContractKey.substr(0, kContractKey.rfind('\\'));

template <typename Subject>
class SettingsStoreContract : public testing::Test {
 protected:
  void SetUp() override {
    if constexpr (requires { Subject::WhyNotHere(); }) {
      if (const auto why = Subject::WhyNotHere()) GTEST_SKIP() << *why;
    }
    subject.emplace();
  }

  std::unique_ptr<SettingsKey> Open(bool create = false) {
    return subject->Store().OpenKey(kContractKey, create);
  }

  // The text of the RegistryError that `read` fails with.
  static std::string ErrorOf(const std::function<void()>& read) {
    try {
      read();
    } catch (const RegistryError& error) {
      return error.what();
    }
    return "(no error)";
  }

  std::optional<Subject> subject;
};

TYPED_TEST_SUITE_P(SettingsStoreContract);

TYPED_TEST_P(SettingsStoreContract, AKeyAndItsParentsExistOnlyOnceCreated) {
  EXPECT_EQ(this->Open(), nullptr);
  EXPECT_EQ(this->subject->Store().OpenKey(kContractKeyParent, false), nullptr);
  ASSERT_NE(this->Open(true), nullptr);
  EXPECT_NE(this->Open(), nullptr);
  EXPECT_NE(this->subject->Later()->OpenKey(kContractKey, false), nullptr) << "for good";
  EXPECT_NE(this->subject->Store().OpenKey(kContractKeyParent, false), nullptr);
}

TYPED_TEST_P(SettingsStoreContract, ValuesLastAndWritesReplaceWhateverTypeWasThere) {
  const std::string text = "\xe7\x89\x88\xe6\x9c\xac 2.0 \xc3\x9c \xf0\x9f\x8c\x99";  // 版本 Ü 🌙
  {
    const auto key = this->Open(true);
    key->WriteInteger("pos", 35);
    key->WriteInteger("negative", -5);
    key->WriteString("currentversion", text);
    key->WriteString("empty", "");
    key->WriteString("autorun", "was text");
    key->WriteInteger("autorun", 0);
    key->WriteInteger("uid", 7);
    key->WriteString("uid", "4F1C0D2E-AAAA-BBBB-CCCC-0123456789AB");
  }
  const auto key = this->subject->Later()->OpenKey(kContractKey, false);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->ReadInteger("pos"), 35);
  EXPECT_EQ(key->ReadInteger("negative"), -5);
  EXPECT_EQ(key->ReadString("currentversion"), text);
  EXPECT_EQ(key->ReadString("empty"), "");
  EXPECT_EQ(key->ReadInteger("autorun"), 0);
  EXPECT_EQ(key->ReadString("uid"), "4F1C0D2E-AAAA-BBBB-CCCC-0123456789AB");
  EXPECT_TRUE(key->ValueExists("pos"));
  EXPECT_FALSE(key->ValueExists("missing"));
}

TYPED_TEST_P(SettingsStoreContract, ReadsWhatOtherProgramsStoreAsTheRegistryHoldsIt) {
  this->subject->Plant(kContractKey, "pos", ValueType::Dword, -5, "");
  this->subject->Plant(kContractKey, "uid", ValueType::ExpandString, 0, "%USERPROFILE%\\x");
  this->subject->Plant(kContractKey, "text", ValueType::String, 0, "a\"b\nc");
  const auto key = this->Open();
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->ReadInteger("pos"), -5);
  EXPECT_EQ(key->ReadString("uid"), "%USERPROFILE%\\x") << "read unexpanded";
  EXPECT_EQ(key->ReadString("text"), "a\"b\nc");
}

TYPED_TEST_P(SettingsStoreContract, AFailedReadSaysWhichValueWhereAndWhatToDo) {
  this->subject->Plant(kContractKey, "text", ValueType::String, 0, "35");
  this->subject->Plant(kContractKey, "uid", ValueType::ExpandString, 0, "x");
  this->subject->Plant(kContractKey, "pos", ValueType::Dword, 35, "");
  const auto key = this->Open();
  ASSERT_NE(key, nullptr);
  const std::string type_where = this->subject->TypeWhere(kContractKey);
  EXPECT_EQ(this->ErrorOf([&] { key->ReadInteger("text"); }),
            "Invalid data type for 'text': it is stored as REG_SZ but must be REG_DWORD. Correct "
            "or delete the value in " +
                type_where + ".");
  EXPECT_EQ(this->ErrorOf([&] { key->ReadInteger("uid"); }),
            "Invalid data type for 'uid': it is stored as REG_EXPAND_SZ but must be REG_DWORD. "
            "Correct or delete the value in " +
                type_where + ".");
  EXPECT_EQ(this->ErrorOf([&] { key->ReadString("pos"); }),
            "Invalid data type for 'pos': it is stored as REG_DWORD but must be REG_SZ. Correct "
            "or delete the value in " +
                type_where + ".");
  const std::string missing =
      "The value 'missing' does not exist in " + this->subject->MissingWhere(kContractKey) + ".";
  EXPECT_EQ(this->ErrorOf([&] { key->ReadInteger("missing"); }), missing);
  EXPECT_EQ(this->ErrorOf([&] { key->ReadString("missing"); }), missing);
}

// Where the start at login goes does not matter to the settings read here.
class NowhereToStart : public Autostart {
 public:
  std::string ProgramPath() override { return "tavimora"; }
  std::unique_ptr<RunKey> OpenRunKey() override { return nullptr; }
};

// Smart adjustment, the hotkeys and the place are the program's own settings, which a person
// writes by hand: one of the wrong type is said in one line and read as its default, so that
// the start and the other settings go on. The level, the start at login and the reports'
// values still fail their reader, for the person to see.
TYPED_TEST_P(SettingsStoreContract, AMistypedSettingOfTheProgramsOwnIsSaidAndItsDefaultTaken) {
  this->subject->Plant(kContractKey, "smart", ValueType::String, 0, "1");
  this->subject->Plant(kContractKey, "hotkey_up", ValueType::Dword, 1, "");
  this->subject->Plant(kContractKey, "hotkey_down", ValueType::String, 0, "Ctrl+F9");
  this->subject->Plant(kContractKey, "lat", ValueType::Dword, 40, "");
  this->subject->Plant(kContractKey, "lon", ValueType::String, 0, "116.4");
  this->subject->Plant(kContractKey, "pos", ValueType::String, 0, "35");
  sim::SimDebugOutput debug;
  NowhereToStart autostart;
  RunEntry run_entry{autostart, debug};
  ConfigStore config{this->subject->Store(), debug, run_entry};

  EXPECT_EQ(config.ReadSmart(), 0);
  EXPECT_EQ(config.ReadHotkey("hotkey_up", "Ctrl+Alt+PageUp"), "Ctrl+Alt+PageUp");
  EXPECT_EQ(config.ReadHotkey("hotkey_down", "Ctrl+Alt+PageDown"), "Ctrl+F9");
  EXPECT_EQ(config.ReadPlaceText("lat"), std::nullopt);
  EXPECT_EQ(config.ReadPlaceText("lon"), "116.4");
  const std::string where = this->subject->TypeWhere(kContractKey);
  EXPECT_THAT(
      debug.lines,
      testing::ElementsAre(
          "smart is ignored and its default used: Invalid data type for 'smart': it is stored as "
          "REG_SZ but must be REG_DWORD. Correct or delete the value in " +
              where + ".",
          "hotkey_up is ignored and its default used: Invalid data type for 'hotkey_up': it is "
          "stored as REG_DWORD but must be REG_SZ. Correct or delete the value in " +
              where + ".",
          "lat is ignored and its default used: Invalid data type for 'lat': it is stored as "
          "REG_DWORD but must be REG_SZ. Correct or delete the value in " +
              where + "."));
  EXPECT_THROW(config.ReadPos(), RegistryError);
}

REGISTER_TYPED_TEST_SUITE_P(SettingsStoreContract, AKeyAndItsParentsExistOnlyOnceCreated,
                            ValuesLastAndWritesReplaceWhateverTypeWasThere,
                            ReadsWhatOtherProgramsStoreAsTheRegistryHoldsIt,
                            AFailedReadSaysWhichValueWhereAndWhatToDo,
                            AMistypedSettingOfTheProgramsOwnIsSaidAndItsDefaultTaken);

}  // namespace tavimora::contracts
