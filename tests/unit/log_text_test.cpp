#include "online/log_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tavimora {
namespace {

// Characters that reorder or break a line where a terminal or a log viewer shows it are
// escaped byte by byte, like the control bytes; their neighbours in the same blocks stay.
// The UTF-8 bytes are written out by hand, so the table does not lean on the code's decoder.
TEST(LogTextTest, BidirectionalControlsAndSeparatorsAreEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\xE2\x80\xA8"
       "b",
       "a\\xE2\\x80\\xA8b"},  // U+2028 line separator
      {"a\xE2\x80\xA9"
       "b",
       "a\\xE2\\x80\\xA9b"},                // U+2029 paragraph separator
      {"\xE2\x80\xAA", "\\xE2\\x80\\xAA"},  // U+202A left-to-right embedding
      {"\xE2\x80\xAB", "\\xE2\\x80\\xAB"},  // U+202B right-to-left embedding
      {"\xE2\x80\xAC", "\\xE2\\x80\\xAC"},  // U+202C pop directional formatting
      {"\xE2\x80\xAD", "\\xE2\\x80\\xAD"},  // U+202D left-to-right override
      {"1.0\xE2\x80\xAE"
       "exe.txt",
       "1.0\\xE2\\x80\\xAEexe.txt"},        // U+202E right-to-left override
      {"\xE2\x81\xA6", "\\xE2\\x81\\xA6"},  // U+2066 left-to-right isolate
      {"\xE2\x81\xA7", "\\xE2\\x81\\xA7"},  // U+2067 right-to-left isolate
      {"\xE2\x81\xA8", "\\xE2\\x81\\xA8"},  // U+2068 first strong isolate
      {"\xE2\x81\xA9", "\\xE2\\x81\\xA9"},  // U+2069 pop directional isolate
      // The neighbours are ordinary text.
      {"\xE2\x80\xA7", "\xE2\x80\xA7"},  // U+2027 hyphenation point
      {"\xE2\x80\xAF", "\xE2\x80\xAF"},  // U+202F narrow no-break space
      {"\xE2\x81\xA5", "\xE2\x81\xA5"},  // U+2065
      {"\xE2\x81\xAA", "\xE2\x81\xAA"},  // U+206A
      {"\xE2\x80\x94", "\xE2\x80\x94"},  // U+2014 em dash
  };
  for (const auto& [text, logged] : cases) {
    SCOPED_TRACE(logged);
    EXPECT_EQ(LoggableText(text), logged);
  }
}

TEST(LogTextTest, AnEscapedCharacterPastTheLimitIsCutWhole) {
  // The override's three bytes would end past the limit: none of them is written.
  const std::string text = std::string(254, 'a') + "\xE2\x80\xAE";
  EXPECT_EQ(LoggableText(text), std::string(254, 'a') + " [3 more bytes]");
}

}  // namespace
}  // namespace tavimora
