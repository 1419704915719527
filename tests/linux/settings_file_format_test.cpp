/*
 * Tests the settings text format. FormatSettings and ParseSettings must round-trip every value
 * type and awkward text. Dword values have set spellings, and an unreadable line is reported with
 * its number and reason while the lines after it are still read. A SettingsDocument is indexed
 * first by key path and then by value name, and each value carries a type, an integer and a
 * string.
 */
#include "platform/linux/settings_file_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavimora::linux_platform {
namespace {

using ::testing::HasSubstr;

TEST(SettingsFileFormat, EveryTypeAndAwkwardTextComesBackUnchanged) {
  SettingsDocument document;
  // A key path with non-ASCII characters, which must pass through formatting and parsing
  // unchanged.
  auto& values = document["Software\\应用程序向导生成的本地应用程序\\Tavimora\\Config"];
  values["pos"] = {ValueType::Dword, 35, {}};
  // The lowest int32 is written as an expression because the literal 2147483648 does not fit in
  // int; it must print as 80000000.
  values["lowest"] = {ValueType::Dword, -2147483647 - 1, {}};
  // Holds a quote, a backslash, a newline, a carriage return, a tab and two control bytes, each of
  // which the format writes as an escape.
  values["uid"] = {ValueType::String, 0, "say \"hi\"\\ back\nand\r\ttab\x01\x7f end"};
  values["path"] = {ValueType::ExpandString, 0, "%HOME%\\bin"};
  values["empty"] = {ValueType::String, 0, ""};
  values["name with \"quotes\" = and ]"] = {ValueType::String, 0, "[not a section]"};
  // An empty key must survive as its header alone.
  document["Software\\Empty"];

  const std::string text = FormatSettings(document);
  EXPECT_EQ(ParseSettings(text).document, document);
  EXPECT_THAT(text, HasSubstr("[Software\\应用程序向导生成的本地应用程序\\Tavimora\\Config]\n"));
  // 35 is 0x23, written as eight hexadecimal digits.
  EXPECT_THAT(text, HasSubstr("\"pos\"=dword:00000023\n")) << "as a registry export writes it";
  EXPECT_THAT(text, HasSubstr("\"lowest\"=dword:80000000\n"));
  EXPECT_THAT(text, HasSubstr("\"path\"=expand:\"%HOME%\\\\bin\"\n"));
  EXPECT_THAT(text,
              HasSubstr("\"uid\"=\"say \\\"hi\\\"\\\\ back\\nand\\r\\ttab\\x01\\x7f end\"\n"));
}

TEST(SettingsFileFormat, ReadsWhatAPersonMightWrite) {
  // Comment lines starting with # or ;, a blank line, CRLF endings and spaces after a header or
  // value are all accepted.
  const ParsedSettings parsed = ParseSettings(
      "# comment\r\n"
      "; another\n"
      "\n"
      "[A\\B]   \r\n"
      "\"big\"=dword:4294967295\n"
      "\"pos\"=dword:-5  \n"
      "\"pos\"=dword:40\n");  // the later line wins, as in a registry import
  EXPECT_TRUE(parsed.unreadable.empty());
  const SettingsDocument& document = parsed.document;
  ASSERT_EQ(document.count("A\\B"), 1u);
  // 4294967295 is 0xffffffff, which read as a signed 32-bit value is -1.
  EXPECT_EQ(document.at("A\\B").at("big").integer, -1) << "the 32 bits, read as signed";
  EXPECT_EQ(document.at("A\\B").at("pos").integer, 40);
}

// Only exactly eight digits are read as hexadecimal: "0000033" (seven) and "000000033" (nine) give
// decimal 33. Trailing spaces do not count towards the eight.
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
        ParseSettings(std::string("[A]\n\"pos\"=dword:") + c.spelling + "\n").document;
    EXPECT_EQ(document.at("A").at("pos").integer, c.value) << c.spelling;
  }
}

// A line that cannot be read costs only itself: it is named with its number and reason, and
// every line after it is read.
TEST(SettingsFileFormat, EachUnreadableLineIsSkippedWithItsNumberAndReason) {
  const struct {
    const char* text;
    int line;
    const char* reason;
  } cases[] = {
      {"\"pos\"=dword:1\n", 1, "before the first [key]"},
      {"[A]\npos=dword:1\n", 2, "quoted text was expected"},
      {"[A]\n\"smart\"=1\n", 2, "quoted text was expected"},
      {"[A]\n\"pos\"dword:1\n", 2, "= must follow"},
      {"[A]\n\"pos\"=dword:0x10\n", 2, "unexpected text"},
      {"[A]\n\"pos\"=dword:4294967296\n", 2, "fits in 32 bits"},
      {"[A]\n\"pos\"=dword:\n", 2, "fits in 32 bits"},
      {"[A]\n\"pos\"=dword:0000003g\n", 2, "unexpected text"},
      {"[A]\n\"pos\"=hex:01\n", 2, "quoted text was expected"},
      {"[A]\n\"uid\"=\"open\n", 2, "no closing quote"},
      {"[A]\n\"uid\"=\"bad \\q escape\"\n", 2, "unknown escape"},
      {"[A]\n\"uid\"=\"\\x4\"\n", 2, "two hexadecimal digits"},
      {"[A]\n\"uid\"=\"x\" trailing\n", 2, "unexpected text"},
      {"[A\n", 1, "must end with ]"},
      {"[A\\\\B]\n", 1, "empty part"},
      {"[]\n", 1, "empty part"},
      {"\x89PNG\r\n", 1, "before the first [key]"},
      {"[A]\n\"pos\"=dword:00000001\n\n; note\n\"pos\"=\n", 5, "quoted text was expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A valid key follows every case, so each case also proves the parser goes on after the bad
    // line.
    const ParsedSettings parsed =
        ParseSettings(std::string(c.text) + "[Z]\n\"after\"=dword:00000007\n");
    // Exactly one report, so a bad line does not also spoil the line that follows it.
    ASSERT_EQ(parsed.unreadable.size(), 1u);
    EXPECT_EQ(parsed.unreadable[0].line, c.line);
    EXPECT_THAT(parsed.unreadable[0].reason, HasSubstr(c.reason));
    ASSERT_EQ(parsed.document.count("Z"), 1u) << "the lines after it are read";
    EXPECT_EQ(parsed.document.at("Z").at("after").integer, 7);
  }
}

TEST(SettingsFileFormat, TheValuesAroundAnUnreadableLineStayInTheirKey) {
  const ParsedSettings parsed = ParseSettings(
      "[A]\n"
      "\"pos\"=dword:00000050\n"
      "\"smart\"=1\n"
      "\"autorun\"=dword:00000000\n"
      "[B\n"
      "\"lost\"=dword:00000001\n"
      "[C]\n"
      "\"kept\"=dword:00000002\n");
  // 00000050 is hexadecimal, 80.
  EXPECT_EQ(parsed.document.at("A").at("pos").integer, 80);
  EXPECT_EQ(parsed.document.at("A").at("autorun").integer, 0);
  EXPECT_EQ(parsed.document.at("A").count("lost"), 0u) << "a key's values never go to another";
  EXPECT_EQ(parsed.document.at("C").at("kept").integer, 2);
  ASSERT_EQ(parsed.unreadable.size(), 3u);
  EXPECT_EQ(parsed.unreadable[0].line, 3);
  EXPECT_EQ(parsed.unreadable[1].line, 5);
  EXPECT_EQ(parsed.unreadable[2].line, 6);
  EXPECT_THAT(parsed.unreadable[2].reason, HasSubstr("the header of its key on line 5"));
}

TEST(SettingsFileFormat, KeyPaths) {
  EXPECT_TRUE(IsValidKeyPath("Software\\应用程序\\Config"));
  // An empty path, a leading or trailing separator, an empty part, and control characters each
  // make a path invalid.
  for (const char* bad : {"", "\\A", "A\\", "A\\\\B", "A\nB", "A\tB"}) {
    EXPECT_FALSE(IsValidKeyPath(bad)) << bad;
  }
  // KeyAndParents lists each prefix of the path at a separator, shortest first, ending with the
  // path itself.
  EXPECT_EQ(KeyAndParents("A\\应用\\C"), (std::vector<std::string>{"A", "A\\应用", "A\\应用\\C"}));
}

}  // namespace
}  // namespace tavimora::linux_platform
