#include "platform/win32/registry_ramp_keeper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "filter/gamma_table.h"
#include "platform/sim/sim_debug_output.h"
#include "win32/user_registry.h"

namespace tavimora::win32 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace testing_support;

const std::wstring kSessionPath = L"Software\\Tavimora\\Session";

class RegistryRampKeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TAVIMORA_SKIP_UNLESS_REGISTRY_MAY_CHANGE();
    DeleteKeyTree(L"Software\\Tavimora");
  }
  void TearDown() override {
    if (MayChangeUserRegistry()) DeleteKeyTree(L"Software\\Tavimora");
  }

  sim::SimDebugOutput debug;
  RegistryRampKeeper keeper{debug};
  GammaRamp ramp = FilterRamp(IdentityRamp(), 37);
  std::vector<KeptCapture> captured = {{1, ramp}, {0x1234'5678'9abc'def0, IdentityRamp()}};
};

TEST_F(RegistryRampKeeperTest, KeepsTheRampsForTheNextStartOfTheSession) {
  EXPECT_THAT(keeper.Load(), IsEmpty());
  EXPECT_FALSE(KeyExists(kSessionPath)) << "looking must not create anything";
  keeper.Save(captured);
  RegistryRampKeeper next_start(debug);
  EXPECT_EQ(next_start.Load(), captured);

  const RawValue value = ReadRaw(kSessionPath, L"captured ramp");
  EXPECT_EQ(value.type, static_cast<DWORD>(REG_BINARY));
  ASSERT_EQ(value.data.size(), 2 * (8u + 1536u));
  EXPECT_EQ(value.data[0], 1) << "the first display's id, little-endian";
  EXPECT_EQ(value.data[8 + 1536 + 7], 0x12) << "the second display's id, its top byte";
  EXPECT_EQ(value.data[8 + 1536 + 8 + 2], 1) << "index 1 of the identity's red, 257";
  EXPECT_EQ(value.data[8 + 1536 + 8 + 3], 1);

  keeper.Save({{7, IdentityRamp()}});
  EXPECT_THAT(next_start.Load(), ElementsAre(KeptCapture{7, IdentityRamp()}));
  EXPECT_THAT(debug.lines, IsEmpty());
}

TEST_F(RegistryRampKeeperTest, TheOneRampOfAnEarlierVersionIsReadForNoDisplayInParticular) {
  ASSERT_TRUE(WriteRaw(kSessionPath, L"captured ramp", REG_BINARY,
                       reinterpret_cast<const BYTE*>(&ramp), sizeof ramp));
  EXPECT_THAT(keeper.Load(), ElementsAre(KeptCapture{0, ramp}));
}

TEST_F(RegistryRampKeeperTest, TheKeyIsGoneWhenTheUserLogsOff) {
  keeper.Save(captured);
  // Only a volatile key refuses a lasting key under it, and a volatile parent was made so
  // too: nothing of the capture outlives the session.
  for (const wchar_t* path : {L"Software\\Tavimora\\Session", L"Software\\Tavimora"}) {
    HKEY child = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(path) + L"\\lasting").c_str(), 0,
                              nullptr, REG_OPTION_NON_VOLATILE, KEY_READ, nullptr, &child, nullptr),
              ERROR_CHILD_MUST_BE_VOLATILE)
        << path;
    if (child != nullptr) RegCloseKey(child);
  }
}

TEST_F(RegistryRampKeeperTest, ForeignValuesAreNotTakenForACapture) {
  const std::vector<BYTE> short_data(1535, 1);
  const std::vector<BYTE> long_data(1537, 1);
  const std::vector<BYTE> one_and_a_bit(1545, 1);
  const std::vector<BYTE> text = TextData(std::wstring(767, L'x'));  // 1536 bytes
  struct Case {
    DWORD type;
    const std::vector<BYTE>& data;
  };
  for (const Case& c : {Case{REG_BINARY, short_data}, Case{REG_BINARY, long_data},
                        Case{REG_BINARY, one_and_a_bit}, Case{REG_SZ, text}}) {
    ASSERT_TRUE(WriteRaw(kSessionPath, L"captured ramp", c.type, c.data.data(), c.data.size()));
    EXPECT_THAT(keeper.Load(), IsEmpty()) << c.type << " of " << c.data.size() << " bytes";
  }
}

}  // namespace
}  // namespace tavimora::win32
