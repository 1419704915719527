/*
 * Tests UpdateCheck against a simulated platform that queues HTTP answers, hands out numbered
 * GUIDs, records prompt boxes, debug lines and opened addresses, and runs or holds worker tasks.
 * Each check requests the base address plus "/pc/lastVersion?rd=" and a GUID, then reads the body
 * as a JSON object. It logs the version with control characters escaped and shows a box only when
 * the version compares greater than "2.0" byte by byte. On a yes answer, only http and https
 * addresses are opened. PercentDecode, which the box text passes through, is tested on its own.
 */
#include "online/update_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "online/percent_coding.h"
#include "platform/sim/sim_platform.h"

namespace tavimora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Each argument is raw JSON text, not a string value: callers pass quoted strings, or numbers,
// arrays, objects and null, to test how each member's type is read.
std::string Record(const std::string& version, const std::string& description = "\"desc\"",
                   const std::string& url = "\"https://example.test/get\"") {
  return "{\"newVersion\":" + version + ",\"newVersionDesc\":" + description +
         ",\"newVersionUrl\":" + url + "}";
}

class UpdateCheckTest : public testing::Test {
 protected:
  // Runs one check against the given body; true when the box was shown.
  bool BoxShownFor(const std::string& body) {
    // Clearing the recorded boxes and queuing exactly one answer keeps looped cases independent: a
    // box left over from an earlier case cannot count for this one.
    sim.prompt.asked.clear();
    sim.http.answers = {body};
    check.CheckForUpdate();
    return !sim.prompt.asked.empty();
  }

  sim::SimPlatform sim;
  // The base address has no trailing slash; the request path is appended directly to it.
  UpdateCheck check{sim.http, sim.guids, sim.prompt, sim.debug, sim.worker, "http://updates.test"};
};

TEST_F(UpdateCheckTest, RequestCarriesAFreshGuid) {
  // The simulated GUID source counts up, so the first check carries 00000001-… and the second
  // 00000002-….
  check.CheckForUpdate();
  check.CheckForUpdate();
  EXPECT_THAT(
      sim.http.requests,
      ElementsAre("http://updates.test/pc/lastVersion?rd=00000001-0000-0000-0000-000000000000",
                  "http://updates.test/pc/lastVersion?rd=00000002-0000-0000-0000-000000000000"));
}

TEST_F(UpdateCheckTest, WithoutGuidTheRequestGoesOutWithAnEmptyValue) {
  // A failed GUID does not stop the check: the query parameter goes out with an empty value.
  sim.guids.fails = true;
  check.CheckForUpdate();
  EXPECT_THAT(sim.http.requests, ElementsAre("http://updates.test/pc/lastVersion?rd="));
}

TEST_F(UpdateCheckTest, OnlyAVersionGreaterAsBytesThan20ShowsTheBox) {
  // Comparisons are byte by byte against "2.0". "2.0.1" and "2.00" share that prefix and are
  // longer, so they count as greater. "10.0" is smaller because '1' is below '2'. "\xC3\xA9" is
  // greater only because 0xC3 compares above '2' (0x32) as an unsigned byte.
  const std::pair<const char*, bool> cases[] = {
      {"2.1", true},   {"2.0.1", true},    {"2.00", true},
      {"3", true},     {"\xC3\xA9", true},  // bytes compare unsigned
      {"2.0", false},  {"2", false},       {"1.9", false},
      {"10.0", false}, {"", false},
  };
  for (const auto& [version, shown] : cases) {
    SCOPED_TRACE(version);
    sim.debug.lines.clear();
    // The version is wrapped in quotes, so it reaches the parser as a JSON string.
    EXPECT_EQ(BoxShownFor(Record("\"" + std::string(version) + "\"")), shown);
    // Each check logs exactly one line, the version as received, whether or not a box follows.
    EXPECT_THAT(sim.debug.lines, ElementsAre(version)) << "the version is logged as it came";
  }
}

TEST_F(UpdateCheckTest, VersionIsLoggedWithControlsEscaped) {
  // The JSON escapes decode to an escape byte and a line feed. These are logged as \x1B and \x0A,
  // so the log line can neither move a terminal's cursor nor start a second, forged line. "3"
  // still compares above "2.0".
  EXPECT_TRUE(BoxShownFor(Record("\"3\\u001b[2J\\nforged\"")));
  EXPECT_THAT(sim.debug.lines, ElementsAre("3\\x1B[2J\\x0Aforged"));
}

TEST_F(UpdateCheckTest, MembersReadAsTextOrSpoilTheRecord) {
  struct Case {
    const char* name;
    std::string body;
    bool shown;
  };
  // true and false read as the texts "true" and "false", both above "2.0". A number, array or
  // object as the version means no box, as does a non-string address or description. null and
  // missing members read as empty. Comments and text after the object are accepted. A repeated
  // member counts by its last value. A number too large for any type, invalid UTF-8 or too-deep
  // nesting rejects the whole body. The enclosing object adds one level, so 999 brackets give
  // depth 1000 and pass, while 1000 give 1001 and fail.
  const Case cases[] = {
      {"boolean version reads as true", Record("true"), true},
      {"boolean false reads as false, also above 2.0", Record("false"), true},
      {"number version", Record("2.1"), false},
      {"integer version", Record("3"), false},
      {"array version", Record("[\"3\"]"), false},
      {"object version", Record("{}"), false},
      {"number address stops the box", Record("\"3\"", "\"d\"", "5"), false},
      {"array address stops the box", Record("\"3\"", "\"d\"", "[]"), false},
      {"object description", Record("\"3\"", "{}"), false},
      {"null members read as empty", Record("\"3\"", "null", "null"), true},
      {"missing members read as empty", "{\"newVersion\":\"3\"}", true},
      {"null root", "null", false},
      {"array root", "[\"3\"]", false},
      {"string root", "\"3\"", false},
      {"not json", "<html>3</html>", false},
      {"empty body", "", false},
      {"comments", "// latest\n{/* v */\"newVersion\":\"3\" // new\n}", true},
      {"text after the record is not read", Record("\"3\"") + "<html>", true},
      {"the last of a repeated member counts", "{\"newVersion\":5,\"newVersion\":\"3\"}", true},
      {"a repeated member spoiled last", "{\"newVersion\":\"3\",\"newVersion\":5}", false},
      {"members of inner objects are not the record's", "{\"a\":{\"newVersion\":\"3\"}}", false},
      {"number too large for any type", "{\"size\":1e999999,\"newVersion\":\"3\"}", false},
      {"invalid UTF-8 is no JSON", "{\"newVersion\":\"3\xFF\"}", false},
      {"deep nesting", std::string(5000, '[') + std::string(5000, ']'), false},
      {"deep member", "{\"newVersion\":" + std::string(5000, '[') + std::string(5000, ']') + "}",
       false},
      {"nesting within the limit elsewhere",
       "{\"x\":" + std::string(999, '[') + std::string(999, ']') + ",\"newVersion\":\"3\"}", true},
      {"nesting beyond the limit elsewhere",
       "{\"x\":" + std::string(1000, '[') + std::string(1000, ']') + ",\"newVersion\":\"3\"}",
       false},
      {"unclosed nesting of the whole body", std::string(1 << 20, '['), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is one full check, so a spoiled body is judged the same way as a failed parse.
    EXPECT_EQ(BoxShownFor(c.body), c.shown);
  }
}

TEST_F(UpdateCheckTest, NullRootLogsAnEmptyVersion) {
  // Even with nothing to read, the check logs one line, here empty.
  BoxShownFor("null");
  EXPECT_THAT(sim.debug.lines, ElementsAre(""));
}

TEST_F(UpdateCheckTest, BoxShowsTheDescriptionHoweverTheServerWroteIt) {
  const char* descriptions[] = {
      "\"%E6%9B%B4%E6%96%B0\"",
      "\"\\u66f4\\u65b0\"",
      "\"更新\"",
  };
  for (const char* description : descriptions) {
    SCOPED_TRACE(description);
    ASSERT_TRUE(BoxShownFor(Record("\"2.1\"", description)));
    // The simulated prompt records a box as its title, a '|', then its text.
    EXPECT_THAT(sim.prompt.asked, ElementsAre("版本更新|更新"));
  }
}

// Builds piece repeated the given number of times; zero or fewer times gives an empty string.
std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// A description longer than a box can hold is cut to 1000 characters or 30 lines, whichever
// comes first, and says so: a 900 KB one must not make a box taller than any screen.
TEST_F(UpdateCheckTest, BoxCutsALongDescriptionAndSaysSo) {
  // The note follows the kept text after a line break, and appears only when something was cut.
  const std::string note = "\n（说明过长，其余内容已省略）";
  const struct {
    const char* name;
    // The description goes out through nlohmann::json dump, so quotes and line breaks are escaped.
    // Percent decoding follows the JSON read, so "%FF" reaches the cut as a single byte 0xFF.
    std::string description;  // as the server sends it, before percent decoding
    std::string shown;
  } cases[] = {
      {"1000 characters fit", std::string(1000, 'a'), std::string(1000, 'a')},
      {"1001 characters are cut", std::string(1001, 'a'), std::string(1000, 'a') + note},
      {"characters, not bytes, count", Repeated("更", 1001), Repeated("更", 1000) + note},
      {"a byte that begins no character counts as one", Repeated("%FF", 1001),
       std::string(1000, '\xFF') + note},
      {"30 lines fit", Repeated("x\n", 29) + "x", Repeated("x\n", 29) + "x"},
      {"the 31st line is cut", Repeated("x\n", 31) + "x", Repeated("x\n", 29) + "x" + note},
      {"lines ended the Windows way", Repeated("x\r\n", 40), Repeated("x\r\n", 29) + "x" + note},
      {"blank lines before the cut go", std::string(999, 'a') + "\n\n\nb",
       std::string(999, 'a') + note},
      {"900 KB", std::string(900 * 1024, 'a'), std::string(1000, 'a') + note},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Version "2.1" guarantees a box, so every case reaches the cut.
    ASSERT_TRUE(BoxShownFor(Record("\"2.1\"", nlohmann::json(c.description).dump())));
    EXPECT_THAT(sim.prompt.asked, ElementsAre("版本更新|" + c.shown));
  }
}

// Two hex digits, in either case, after a '%' become one byte. '+' stays '+', and an incomplete or
// non-hex escape stays as written. "%00" ends the text, so "ab%00cd" gives "ab". In "%%41" the
// first '%' is kept and "%41" becomes 'A'.
TEST(PercentDecodeTest, EscapesBecomeBytesAndEverythingElseStays) {
  const std::pair<const char*, const char*> cases[] = {
      {"%E6%9B%B4%E6%96%B0", "更新"},
      {"a%2Bb", "a+b"},
      {"a%2bb", "a+b"},
      {"a+b", "a+b"},
      {"100%", "100%"},
      {"x%4", "x%4"},
      {"%zz", "%zz"},
      {"%4g1", "%4g1"},
      {"ab%00cd", "ab"},
      {"%%41", "%A"},
      {"", ""},
  };
  for (const auto& [received, shown] : cases) {
    EXPECT_EQ(PercentDecode(received), shown) << received;
  }
}

TEST_F(UpdateCheckTest, YesOpensOnlyWebAddresses) {
  sim.prompt.answer_yes = true;
  // Only http or https, in any case, followed by "//" and a host is opened; a space inside the
  // path is allowed. A leading space, a line break, an empty host, a scheme-relative address and
  // other schemes are refused.
  const std::pair<const char*, bool> cases[] = {
      {"http://example.test/download", true},
      {"https://example.test/", true},
      {"HTTPS://example.test", true},
      {"https://example.test/a b", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"calc.exe", false},
      {"/usr/bin/xterm", false},
      {"http://", false},
      {"http:///path", false},
      {"//example.test/x", false},
      {" http://example.test", false},
      {"http://example.test/\nrm -rf", false},
      {"ftp://example.test/", false},
  };
  for (const auto& [address, opened] : cases) {
    SCOPED_TRACE(address);
    // Clearing the opened list keeps each case's result separate from the last, since the prompt
    // answers yes every time.
    sim.prompt.opened.clear();
    // The address is written as a JSON string, so the line-break case reaches the check as a real
    // line break.
    ASSERT_TRUE(BoxShownFor(Record("\"2.1\"", "\"d\"", nlohmann::json(address).dump())));
    if (opened) {
      EXPECT_THAT(sim.prompt.opened, ElementsAre(address));
    } else {
      EXPECT_THAT(sim.prompt.opened, IsEmpty());
    }
  }
}

TEST_F(UpdateCheckTest, NoOpensNothing) {
  // With a no answer, the box still shows but the valid http address it carries is never opened.
  sim.prompt.answer_yes = false;
  ASSERT_TRUE(BoxShownFor(Record("\"2.1\"")));
  EXPECT_THAT(sim.prompt.opened, IsEmpty());
}

TEST_F(UpdateCheckTest, FailedRequestShowsNothing) {
  // With no answer queued the request fails. Nothing is logged, so a failure is not mistaken for
  // an empty version.
  check.CheckForUpdate();  // no answer queued: the request fails
  EXPECT_THAT(sim.prompt.asked, IsEmpty());
  EXPECT_THAT(sim.debug.lines, IsEmpty());
}

TEST_F(UpdateCheckTest, WithoutAddressNoRequestIsMade) {
  // An empty base address turns the check off before any worker is involved.
  UpdateCheck offline{sim.http, sim.guids, sim.prompt, sim.debug, sim.worker, ""};
  offline.StartOnce();
  EXPECT_THAT(sim.http.requests, IsEmpty());
}

TEST_F(UpdateCheckTest, SecondStartStartsNoSecondCheck) {
  // Two answers are queued, so a second request, had one been made, would also have reached a box
  // and shown up in the counts.
  sim.http.answers = {Record("\"2.1\""), Record("\"2.1\"")};
  check.StartOnce();
  check.StartOnce();
  EXPECT_EQ(sim.worker.started, 1);
  EXPECT_EQ(sim.http.requests.size(), 1u);
  EXPECT_EQ(sim.prompt.asked.size(), 1u);
}

TEST_F(UpdateCheckTest, StartedCheckOutlivesItsStarter) {
  // Holding the worker keeps the started task from running until RunHeld.
  sim.worker.hold = true;
  auto starter = std::make_unique<UpdateCheck>(sim.http, sim.guids, sim.prompt, sim.debug,
                                               sim.worker, "http://updates.test");
  starter->StartOnce();
  // The UpdateCheck is destroyed while its task is still held, and the answer is queued only
  // afterwards.
  starter.reset();
  sim.http.answers = {Record("\"2.1\"")};
  ASSERT_EQ(sim.worker.held.size(), 1u);
  sim.worker.RunHeld();
  // The held task still runs all the way to a box after the object that started it is gone.
  EXPECT_EQ(sim.prompt.asked.size(), 1u);
}

}  // namespace
}  // namespace tavimora
