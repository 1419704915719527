#include "platform/linux/settings_file_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavimora::linux_platform {
namespace {

using ::testing::HasSubstr;

TEST(SettingsFileFormat, EveryTypeAndAwkwardTextComesBackUnchanged) {
  SettingsDocument document;
  auto& values = document["Software\\应用程序向导生成的本地应用程序\\Tavimora\\Config"];
  values["pos"] = {ValueType::Dword, 35, {}};
  values["lowest"] = {ValueType::Dword, -2147483647 - 1, {}};
  values["uid"] = {ValueType::String, 0, "say \"hi\"\\ back\nand\r\ttab\x01\x7f end"};
  values["path"] = {ValueType::ExpandString, 0, "%HOME%\\bin"};
  values["empty"] = {ValueType::String, 0, ""};
  values["name with \"quotes\" = and ]"] = {ValueType::String, 0, "[not a section]"};
  document["Software\\Empty"];

  const std::string text = FormatSettings(document);
  EXPECT_EQ(ParseSettings(text), document);
  EXPECT_THAT(text, HasSubstr("[Software\\应用程序向导生成的本地应用程序\\Tavimora\\Config]\n"));
  EXPECT_THAT(text, HasSubstr("\"pos\"=dword:00000023\n")) << "as a registry export writes it";
  EXPECT_THAT(text, HasSubstr("\"lowest\"=dword:80000000\n"));
  EXPECT_THAT(text, HasSubstr("\"path\"=expand:\"%HOME%\\\\bin\"\n"));
  EXPECT_THAT(text,
              HasSubstr("\"uid\"=\"say \\\"hi\\\"\\\\ back\\nand\\r\\ttab\\x01\\x7f end\"\n"));
}

TEST(SettingsFileFormat, ReadsWhatAPersonMightWrite) {
  const SettingsDocument document = ParseSettings(
      "# comment\r\n"
      "; another\n"
      "\n"
      "[A\\B]   \r\n"
      "\"big\"=dword:4294967295\n"
      "\"pos\"=dword:-5  \n"
      "\"pos\"=dword:40\n");  // the later line wins, as in a registry import
  ASSERT_EQ(document.count("A\\B"), 1u);
  EXPECT_EQ(document.at("A\\B").at("big").integer, -1) << "the 32 bits, read as signed";
  EXPECT_EQ(document.at("A\\B").at("pos").integer, 40);
}

TEST(SettingsFileFormat, EightDigitDwordsAreHexadecimalAndOtherSpellingsDecimal) {
  const struct {
    const char* spelling;
    std::int32_t value;
  } cases[] = {
      {"00000033", 0x33},      {"0000001A", 26},         {"0000001a", 26},  {"ffffffff", -1},
      {"80000000", INT32_MIN}, {"12345678", 0x12345678}, {"33", 33},        {"-5", -5},
      {"4294967295", -1},      {"0000033", 33},          {"000000033", 33}, {"00000033  ", 0x33},
  };
  for (const auto& c : cases) {
    const SettingsDocument document =
        ParseSettings(std::string("[A]\n\"pos\"=dword:") + c.spelling + "\n");
    EXPECT_EQ(document.at("A").at("pos").integer, c.value) << c.spelling;
  }
}

TEST(SettingsFileFormat, RefusesTextThatIsNotASettingsFile) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"\"pos\"=dword:1\n", "before the first [key]"},
      {"[A]\npos=dword:1\n", "quoted text was expected"},
      {"[A]\n\"pos\"dword:1\n", "= must follow"},
      {"[A]\n\"pos\"=dword:0x10\n", "unexpected text"},
      {"[A]\n\"pos\"=dword:4294967296\n", "fits in 32 bits"},
      {"[A]\n\"pos\"=dword:\n", "fits in 32 bits"},
      {"[A]\n\"pos\"=dword:0000003g\n", "unexpected text"},
      {"[A]\n\"pos\"=hex:01\n", "quoted text was expected"},
      {"[A]\n\"uid\"=\"open\n", "no closing quote"},
      {"[A]\n\"uid\"=\"bad \\q escape\"\n", "unknown escape"},
      {"[A]\n\"uid\"=\"\\x4\"\n", "two hexadecimal digits"},
      {"[A]\n\"uid\"=\"x\" trailing\n", "unexpected text"},
      {"[A\n", "must end with ]"},
      {"[A\\\\B]\n", "empty part"},
      {"[]\n", "empty part"},
      {"\x89PNG\r\n\x1a\n", "before the first [key]"},
  };
  for (const auto& c : cases) {
    try {
      ParseSettings(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const SettingsParseError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.reason)) << c.text;
      EXPECT_THAT(error.what(), HasSubstr("line ")) << c.text;
    }
  }
}

TEST(SettingsFileFormat, KeyPaths) {
  EXPECT_TRUE(IsValidKeyPath("Software\\应用程序\\Config"));
  for (const char* bad : {"", "\\A", "A\\", "A\\\\B", "A\nB", "A\tB"}) {
    EXPECT_FALSE(IsValidKeyPath(bad)) << bad;
  }
  EXPECT_EQ(KeyAndParents("A\\应用\\C"), (std::vector<std::string>{"A", "A\\应用", "A\\应用\\C"}));
}

}  // namespace
}  // namespace tavimora::linux_platform
