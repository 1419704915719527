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

const std::wstring kKeyPath = L"Software\\应用程序向导生成的本地应用程序\\Tavimora\\Captured ramps";
// Where earlier versions kept the value, in a volatile key.
const std::wstring kEarlierKeyPath = L"Software\\Tavimora\\Session";

class RegistryRampKeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TAVIMORA_SKIP_UNLESS_REGISTRY_MAY_CHANGE();
    DeleteKeyTree(kKeyPath);
    DeleteKeyTree(L"Software\\Tavimora");
  }
  void TearDown() override {
    if (!MayChangeUserRegistry()) return;
    DeleteKeyTree(kKeyPath);
    DeleteKeyTree(L"Software\\Tavimora");
  }

  sim::SimDebugOutput debug;
  RegistryRampKeeper keeper{debug};
  GammaRamp ramp = FilterRamp(IdentityRamp(), 37);
  std::vector<KeptCapture> captured = {{1, ramp}, {0x1234'5678'9abc'def0, IdentityRamp()}};
};

TEST_F(RegistryRampKeeperTest, TheValueIsTheCapturesBytesAndLookingCreatesNothing) {
  EXPECT_THAT(keeper.Load(), IsEmpty());
  EXPECT_FALSE(KeyExists(kKeyPath)) << "looking must not create anything";
  keeper.Save(captured);
  const RawValue value = ReadRaw(kKeyPath, L"captured ramp");
  EXPECT_EQ(value.type, static_cast<DWORD>(REG_BINARY));
  const std::string bytes = EncodeKeptCaptures(captured);
  EXPECT_EQ(std::string(value.data.begin(), value.data.end()), bytes);
  EXPECT_THAT(debug.lines, IsEmpty());
}

// A crash that takes the Wine server along, or the end of the session, leaves the capture for
// the next start to know the tint by; a normal exit leaves nothing.
TEST_F(RegistryRampKeeperTest, TheKeyOutlivesTheSessionUntilANormalExitRemovesIt) {
  keeper.Save(captured);
  // Only a lasting key takes a lasting key under it: a volatile one would end with the session
  // (under Wine, with the Wine server).
  const std::wstring child_path = kKeyPath + L"\\lasting";
  HKEY child = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, child_path.c_str(), 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_READ, nullptr, &child, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(child);
  RegDeleteKeyW(HKEY_CURRENT_USER, child_path.c_str());
  keeper.Forget();
  EXPECT_FALSE(KeyExists(kKeyPath));
  EXPECT_THAT(RegistryRampKeeper(debug).Load(), IsEmpty());
  EXPECT_TRUE(KeyExists(L"Software\\应用程序向导生成的本地应用程序\\Tavimora"))
      << "the program's own key stays";
  EXPECT_THAT(debug.lines, IsEmpty());
}

// A tint an earlier version left in this session is known by the capture it kept; once this
// run keeps its own that one serves, and a normal exit removes both.
TEST_F(RegistryRampKeeperTest, AnEarlierVersionsCaptureServesUntilThisRunKeepsItsOwn) {
  const std::string earlier = EncodeKeptCaptures({{0, ramp}});
  HKEY session = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kEarlierKeyPath.c_str(), 0, nullptr,
                            REG_OPTION_VOLATILE, KEY_SET_VALUE, nullptr, &session, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(session);
  ASSERT_TRUE(
      WriteRaw(kEarlierKeyPath, L"captured ramp", REG_BINARY, earlier.data(), earlier.size()));
  EXPECT_THAT(keeper.Load(), ElementsAre(KeptCapture{0, ramp}));
  keeper.Save(captured);
  EXPECT_EQ(RegistryRampKeeper(debug).Load(), captured);
  keeper.Forget();
  EXPECT_THAT(RegistryRampKeeper(debug).Load(), IsEmpty());
  EXPECT_FALSE(KeyExists(L"Software\\Tavimora"));
  EXPECT_THAT(debug.lines, IsEmpty());
}

TEST_F(RegistryRampKeeperTest, AValueOfAnotherTypeIsNotTakenForACapture) {
  const std::vector<BYTE> text = TextData(std::wstring(767, L'x'));  // 1536 bytes: one ramp
  ASSERT_TRUE(WriteRaw(kKeyPath, L"captured ramp", REG_SZ, text.data(), text.size()));
  EXPECT_THAT(keeper.Load(), IsEmpty());
  const std::string too_long = EncodeKeptCaptures(std::vector<KeptCapture>(kMaxKeptCaptures)) +
                               EncodeKeptCaptures({{65, ramp}});
  ASSERT_TRUE(WriteRaw(kKeyPath, L"captured ramp", REG_BINARY, too_long.data(), too_long.size()));
  EXPECT_THAT(keeper.Load(), IsEmpty()) << "more than any machine's displays";
}

}  // namespace
}  // namespace tavimora::win32
