/*
 * Checks that the Linux UUID source gives distinct version 4 GUIDs, and that kernel release
 * strings parse into major and minor numbers marked as not Windows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "online/guid_text.h"
#include "online/os_name.h"
#include "platform/linux/uname_os_version.h"
#include "platform/linux/uuid_guid_source.h"

namespace tavimora {
namespace {

TEST(UuidGuidSourceTest, GivesDistinctRandomVersionFourGuids) {
  linux_platform::UuidGuidSource source;
  std::set<std::string> texts;
  // 100 GUIDs are drawn, and the set must end with 100 entries, so no two are equal.
  for (int i = 0; i < 100; ++i) {
    const auto guid = source.NewGuid();
    ASSERT_TRUE(guid);
    const std::string text = FormatGuid(*guid);
    // The version digit leads the third group, the variant digit the fourth.
    EXPECT_THAT(text, testing::MatchesRegex(
                          "[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"));
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), 100u);
}

TEST(UnameOsVersionTest, KernelReleaseGivesMajorAndMinorAsNoWindowsVersion) {
  struct Case {
    const char* release;
    int major, minor;
  };
  // A missing minor number gives 0, and an empty or non-numeric release gives 0.0.
  const Case cases[] = {
      {"6.1.0-18-amd64", 6, 1}, {"5.15.0-91-generic", 5, 15}, {"10.2", 10, 2},
      {"6", 6, 0},              {"", 0, 0},                    {"x.y", 0, 0},
  };
  for (const Case& c : cases) {
    const auto numbers = linux_platform::ParseKernelRelease(c.release);
    EXPECT_EQ(numbers.major, c.major) << c.release;
    EXPECT_EQ(numbers.minor, c.minor) << c.release;
    EXPECT_FALSE(numbers.windows);
  }
  // The real uname result, parsed as not Windows, maps to the name "other".
  EXPECT_STREQ(OsNameFor(linux_platform::UnameOsVersion().Query()), "other");
}

}  // namespace
}  // namespace tavimora
