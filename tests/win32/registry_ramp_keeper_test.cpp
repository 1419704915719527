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

TEST_F(RegistryRampKeeperTest, TheValueIsTheCapturesBytesAndLookingCreatesNothing) {
  EXPECT_THAT(keeper.Load(), IsEmpty());
  EXPECT_FALSE(KeyExists(kSessionPath)) << "looking must not create anything";
  keeper.Save(captured);
  const RawValue value = ReadRaw(kSessionPath, L"captured ramp");
  EXPECT_EQ(value.type, static_cast<DWORD>(REG_BINARY));
  const std::string bytes = EncodeKeptCaptures(captured);
  EXPECT_EQ(std::string(value.data.begin(), value.data.end()), bytes);
  EXPECT_THAT(debug.lines, IsEmpty());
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

TEST_F(RegistryRampKeeperTest, AValueOfAnotherTypeIsNotTakenForACapture) {
  const std::vector<BYTE> text = TextData(std::wstring(767, L'x'));  // 1536 bytes: one ramp
  ASSERT_TRUE(WriteRaw(kSessionPath, L"captured ramp", REG_SZ, text.data(), text.size()));
  EXPECT_THAT(keeper.Load(), IsEmpty());
  const std::string too_long = EncodeKeptCaptures(std::vector<KeptCapture>(kMaxKeptCaptures)) +
                               EncodeKeptCaptures({{65, ramp}});
  ASSERT_TRUE(
      WriteRaw(kSessionPath, L"captured ramp", REG_BINARY, too_long.data(), too_long.size()));
  EXPECT_THAT(keeper.Load(), IsEmpty()) << "more than any machine's displays";
}

}  // namespace
}  // namespace tavimora::win32
