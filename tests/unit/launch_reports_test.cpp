/*
 * Checks LaunchReports. On each ReportLaunch it sends an active_today report and, depending on
 * what the settings hold, also first_active or active_update. It keeps an install identifier and
 * the current version in the settings. The fixture wires it to a simulated platform: settings
 * store, debug log, HTTP client, identifier source, OS version and a worker that sends queued
 * reports. Settings are read and written on the caller's thread, while requests go out through the
 * worker in order, with each address and answer logged.
 */
#include "online/launch_reports.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "online/os_name.h"
#include "platform/sim/sim_platform.h"
#include "settings/config_store.h"
#include "settings/run_entry.h"

namespace tavimora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The text the simulated source's first identifier is expected to format to, as stored and sent.
constexpr const char* kFirstGuid = "00000001-0000-0000-0000-000000000000";

// Builds the expected report address. The event and uid are inserted as given, so callers pass
// text that is already escaped, and the OS name fills both clv and clm.
std::string ReportUrl(const std::string& event, const std::string& uid,
                      const std::string& os = "Widnows10") {
  return "http://reports.test/data/collect/submit?an=zelpc&av=2.0&mc=" + event +
         "&c=tavimapp&ic=" + uid + "&cln=&clp=windows&clv=" + os + "&clm=" + os;
}

class LaunchReportsTest : public testing::Test {
 protected:
  // Swaps the log out, so each call sees only the lines written since the previous call.
  std::vector<std::string> TakeLines() { return std::exchange(sim.debug.lines, {}); }
  sim::SimSettingsStore::Key& Config() { return sim.settings.keys[kConfigKey]; }
  void Store(const char* name, const std::string& text) {
    Config()[name] = {ValueType::String, 0, text};
  }
  // operator[] adds an empty value for a missing name, so tests that must see a name missing use
  // count instead.
  std::string Stored(const char* name) { return Config()[name].text; }

  sim::SimPlatform sim;
  RunEntry run_entry{sim.autostart, sim.debug};
  ConfigStore config{sim.settings, sim.debug, run_entry};
  LaunchReports reports{
      config, sim.debug, sim.http, sim.guids, sim.os_version, sim.worker, "http://reports.test"};
};

TEST_F(LaunchReportsTest, FirstStartMakesTheIdentifierAndReportsTheInstall) {
  // Two answers, used in order by the two requests of a first start.
  sim.http.answers = {"ok", "fine"};
  reports.ReportLaunch();

  // The uid is made and the daily report sent before the version is checked. The first-install
  // report then reads the stored uid back, and the version is written last.
  EXPECT_THAT(TakeLines(),
              ElementsAre("GetRegUid uid not exist!!!", "created key uid!!!",
                          "url:" + ReportUrl("active_today", kFirstGuid), "response:ok",
                          "GetRegVersion version not exist!!!", "install for the first time",
                          std::string("GetRegUid:") + kFirstGuid,
                          "url:" + ReportUrl("first_active", kFirstGuid), "response:fine",
                          "created key currentversion!!!"));
  EXPECT_EQ(Stored("uid"), kFirstGuid);
  EXPECT_EQ(Stored("currentversion"), "2.0");
}

TEST_F(LaunchReportsTest, StoredVersionDecidesTheExtraReport) {
  struct Case {
    const char* stored;
    std::vector<std::string> events;
    const char* note;  // the line between the two reports
  };
  // Any stored text other than exactly "2.0", including empty text or text with a trailing space,
  // counts as an update.
  const Case cases[] = {
      {"1.5", {"active_today", "active_update"}, "just updated"},
      {"2.0", {"active_today"}, nullptr},
      {"", {"active_today", "active_update"}, "just updated"},
      {"2.0 ", {"active_today", "active_update"}, "just updated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Only the requests need clearing here; TakeLines already empties the log on each pass.
    sim.http.requests.clear();
    Store("uid", "U");
    Store("currentversion", c.stored);
    reports.ReportLaunch();

    std::vector<std::string> expected;
    for (const auto& event : c.events) expected.push_back(ReportUrl(event, "U"));
    EXPECT_EQ(sim.http.requests, expected);
    const auto lines = TakeLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "just updated"), c.note ? 1 : 0);
    EXPECT_EQ(Stored("currentversion"), "2.0");
  }
}

TEST_F(LaunchReportsTest, WithoutSettingsStoreEachStartIsNeitherFirstNorUpdate) {
  // The settings cannot be opened, so no uid can be read or kept. Both starts send only
  // active_today with an empty ic.
  sim.settings.open_fails = true;
  reports.ReportLaunch();
  reports.ReportLaunch();
  EXPECT_THAT(sim.http.requests,
              ElementsAre(ReportUrl("active_today", ""), ReportUrl("active_today", "")));
  EXPECT_EQ(sim.guids.count, 0u) << "an identifier that cannot be kept is not made";
}

TEST_F(LaunchReportsTest, RequestsWaitForTheWorkerAndGoOutInOrder) {
  sim.worker.hold = true;  // a worker thread that has not run yet
  sim.http.answers = {"one", "two", "three"};
  reports.ReportLaunch();  // a first start: two reports
  reports.ReportLaunch();  // the window shown again before they went out
  EXPECT_THAT(sim.http.requests, IsEmpty()) << "the caller never waits for a request";
  EXPECT_EQ(Stored("currentversion"), "2.0") << "the settings are done on the caller's thread";
  EXPECT_EQ(sim.worker.started, 1) << "one job sends the whole line, one report after another";

  TakeLines();
  sim.worker.RunHeld();
  const std::string today = ReportUrl("active_today", kFirstGuid);
  const std::string first = ReportUrl("first_active", kFirstGuid);
  // The second launch queued only active_today, because the first had already stored the version
  // on the caller's thread.
  EXPECT_THAT(sim.http.requests, ElementsAre(today, first, today));
  EXPECT_THAT(TakeLines(), ElementsAre("url:" + today, "response:one", "url:" + first,
                                       "response:two", "url:" + today, "response:three"));

  reports.ReportEvent("active_today");  // the line ran empty: the next report starts a job
  EXPECT_EQ(sim.worker.started, 2);
}

TEST_F(LaunchReportsTest, SecondShowSendsOnlyActiveToday) {
  reports.ReportLaunch();
  sim.http.requests.clear();
  reports.ReportLaunch();
  EXPECT_THAT(sim.http.requests, ElementsAre(ReportUrl("active_today", kFirstGuid)));
  EXPECT_EQ(sim.guids.count, 1u) << "the identifier is made once";
}

TEST_F(LaunchReportsTest, FailedReportsAreDroppedAndTheVersionIsStoredAnyway) {
  Store("currentversion", "1.5");
  reports.ReportLaunch();  // no canned answers: every request fails
  // Two requests: active_today, and active_update for the stored 1.5.
  EXPECT_EQ(sim.http.requests.size(), 2u);
  for (const auto& line : TakeLines()) EXPECT_THAT(line, testing::Not(HasSubstr("response:")));
  EXPECT_EQ(Stored("currentversion"), "2.0");
}

TEST_F(LaunchReportsTest, ResponseIsLoggedWithControlsEscapedAndCut) {
  using namespace std::string_literals;
  // Control bytes and bytes that are not valid UTF-8 are logged as \xHH, and a backslash is
  // doubled. Valid UTF-8 text stays as it is. The logged text stops at 256 bytes with the rest
  // counted, so 300 bytes give 256 and " [44 more bytes]".
  const std::pair<std::string, std::string> cases[] = {
      {"ok", "ok"},
      {"更新 done", "更新 done"},
      {"\x1b]0;owned\x07\x1b[2J", "\\x1B]0;owned\\x07\\x1B[2J"},
      {"ok\nurl:http://forged\r", "ok\\x0Aurl:http://forged\\x0D"},
      {"a\0b"s, "a\\x00b"},
      {"\xC2\x9B"
       "31m",
       "\\xC2\\x9B31m"},                                      // a control of the C1 set
      {"a\xFF\xC3(", "a\\xFF\\xC3("},                         // no UTF-8
      {"\xED\xA0\x80\xE6\x9B", "\\xED\\xA0\\x80\\xE6\\x9B"},  // a surrogate, a cut character
      {"C:\\x41", "C:\\\\x41"},                               // a backslash cannot forge an escape
      {std::string(300, 'a'), std::string(256, 'a') + " [44 more bytes]"},
      {std::string(255, 'a') + "更", std::string(255, 'a') + " [3 more bytes]"},
  };
  // In the last row, the 3-byte character after 255 bytes would end at byte 258, past 256, so it
  // is dropped whole and counted as 3 more bytes.
  for (const auto& [body, logged] : cases) {
    SCOPED_TRACE(logged);
    sim.http.answers = {body};
    reports.ReportEvent("active_today");
    // Only the last line is checked, since the response line comes after the address line.
    EXPECT_EQ(TakeLines().back(), "response:" + logged);
  }
}

TEST_F(LaunchReportsTest, StoredIdentifierIsSentAsItReadsWithUnsafeBytesEscaped) {
  // The uid is percent-encoded byte by byte, while letters, digits, '-', '_' and '.' pass
  // unchanged. An empty stored uid is sent empty rather than replaced.
  const std::pair<const char*, const char*> cases[] = {
      {"my-install_1.0", "my-install_1.0"},
      {"{ABCDEF}", "%7BABCDEF%7D"},
      {"a&mc=x y\r\nHost: evil", "a%26mc%3Dx%20y%0D%0AHost%3A%20evil"},
      {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
      {"", ""},
  };
  for (const auto& [stored, sent] : cases) {
    SCOPED_TRACE(stored);
    sim.http.requests.clear();
    Store("uid", stored);
    reports.ReportEvent("active_today");
    EXPECT_THAT(sim.http.requests, ElementsAre(ReportUrl("active_today", sent)));
    EXPECT_EQ(Stored("uid"), stored) << "only \"null\" makes a new identifier";
  }
}

TEST_F(LaunchReportsTest, WithoutAddressNothingIsSentButTheStateIsKept) {
  // With an empty base address, no request is made and no address or response line is logged, but
  // the uid and version are still made and stored.
  LaunchReports offline{config, sim.debug, sim.http, sim.guids, sim.os_version, sim.worker, ""};
  offline.ReportLaunch();
  EXPECT_THAT(sim.http.requests, IsEmpty());
  EXPECT_THAT(TakeLines(),
              ElementsAre("GetRegUid uid not exist!!!", "created key uid!!!",
                          "GetRegVersion version not exist!!!", "install for the first time",
                          std::string("GetRegUid:") + kFirstGuid, "created key currentversion!!!"));
}

TEST_F(LaunchReportsTest, WithoutGuidTheReportGoesOutAnonymousAndNothingIsStored) {
  sim.guids.fails = true;
  reports.ReportEvent("active_today");
  EXPECT_THAT(sim.http.requests, ElementsAre(ReportUrl("active_today", "")));
  // count rather than Stored, so the check itself does not create the name.
  EXPECT_EQ(Config().count("uid"), 0u);

  sim.guids.fails = false;  // the next start tries again
  reports.ReportEvent("active_today");
  EXPECT_EQ(Stored("uid"), kFirstGuid);
}

TEST_F(LaunchReportsTest, NewGuidStringRepeatsTheLastTextWhenTheSourceFails) {
  sim.guids.fails = true;
  // Before any success the text is empty.
  EXPECT_EQ(reports.NewGuidString(), "");
  sim.guids.fails = false;
  EXPECT_EQ(reports.NewGuidString(), kFirstGuid);
  sim.guids.fails = true;
  // A later failure gives the text of the last success, not an empty one.
  EXPECT_EQ(reports.NewGuidString(), kFirstGuid);
}

TEST(GuidTextTest, FieldsAreWrittenAsUpperCaseHexInTheirGroups) {
  Guid guid;
  guid.data1 = 0x0123abcd;
  guid.data2 = 0xbeef;
  guid.data3 = 0x0042;
  guid.data4 = {0x00, 0xff, 0x10, 0x20, 0x30, 0x40, 0x5a, 0x6b};
  // Each field is zero-padded upper-case hex: data1 to 8 digits, data2 and data3 to 4 each, and
  // data4 split into two bytes then six. So 0x0042 gives 0042 and the byte 0x00 gives 00.
  EXPECT_EQ(FormatGuid(guid), "0123ABCD-BEEF-0042-00FF-102030405A6B");
}

TEST(OsNameTest, VersionNumbersMapToTheServersNames) {
  struct Case {
    OsVersionNumbers version;
    const char* name;
  };
  // Only 10.x, 6.0 to 6.3, 5.1 and 5.2 have names. Every other pair, and any pair whose third
  // field is false, gives "other".
  const Case cases[] = {
      {{10, 0}, "Widnows10"},    {{10, 7}, "Widnows10"},
      {{6, 0}, "WindowsVista"},  {{6, 1}, "Windows7"},
      {{6, 2}, "Windows8"},      {{6, 3}, "Windows8.1"},
      {{6, 4}, "other"},         {{6, 5}, "other"},
      {{5, 0}, "other"},         {{5, 1}, "WindowsXP"},
      {{5, 2}, "WindowsServer"}, {{5, 3}, "other"},
      {{7, 0}, "other"},         {{0, 0}, "other"},
      {{6, 1, false}, "other"},  // a Linux 6.1 kernel
      {{10, 0, false}, "other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version.major << "." << c.version.minor);
    EXPECT_STREQ(OsNameFor(c.version), c.name);
  }
}

TEST_F(LaunchReportsTest, ReportsCarryTheSystemName) {
  Store("uid", "U");
  // 6.3 maps to Windows8.1, which goes out in both clv and clm.
  sim.os_version.numbers = {6, 3};
  reports.ReportEvent("active_today");
  EXPECT_THAT(sim.http.requests, ElementsAre(ReportUrl("active_today", "U", "Windows8.1")));
}

}  // namespace
}  // namespace tavimora
