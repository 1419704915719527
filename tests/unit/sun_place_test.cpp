// Where the user is: the zone table's coordinates and the database's other names of zones.
#include <gtest/gtest.h>

#include "sun/place_finder.h"

namespace tavimora::sun {
namespace {

// Lines as the time zone database writes them (zone1970.tab, then zone.tab).
constexpr const char* kTable =
    "# tzdb timezone descriptions\n"
    "#codes\tcoordinates\tTZ\tcomments\n"
    "CN\t+3114+12128\tAsia/Shanghai\tBeijing Time\n"
    "US\t+404251-0740023\tAmerica/New_York\tEastern (most areas)\n"
    "AU\t-3352+15113\tAustralia/Sydney\tNew South Wales (most areas)\n"
    "KI\t+0152-15720\tPacific/Kiritimati\tLine Islands\n"
    "XX\tgarbage\tBroken/Zone\n"
    "NO\t+5955+01045\tEurope/Oslo\n";

// A place the user writes: one sign at most, then the number; anything looser is no place.
TEST(ParseDegrees, ReadsPlainDecimalsAndNothingLooser) {
  // Each case pairs a text with the value ParseDegrees must return for it, or an empty optional
  // where the text must be refused.
  struct Case {
    const char* text;
    std::optional<double> degrees;
  };
  // A sign may appear once, directly before the number, and surrounding spaces are allowed.
  // "90.0001" is refused only because it exceeds the bound of 90. "0x1p5" and "inf" are refused
  // even though the C library's number parsing would accept them.
  const Case cases[] = {
      {"39.9", 39.9}, {"+39.9", 39.9}, {"-39.9", -39.9}, {" -33.87 ", -33.87}, {".5", 0.5},
      {"-.5", -0.5},  {"90", 90},      {"-90", -90},     {"+-39.9", {}},       {"-+39.9", {}},
      {"--39.9", {}}, {"++39.9", {}},  {"+ 39.9", {}},   {"- 39.9", {}},       {"+", {}},
      {"-", {}},      {"39.9.1", {}},  {"39-9", {}},     {"90.0001", {}},      {"0x1p5", {}},
      {"inf", {}},    {"", {}},
  };
  // The second argument is the bound: 90 and -90 pass, and anything beyond 90 in magnitude yields
  // no value.
  for (const Case& c : cases) EXPECT_EQ(ParseDegrees(c.text, 90), c.degrees) << c.text;
}

// Zone-table coordinates come as ±DDMM±DDDMM or ±DDMMSS±DDDMMSS. "+3114" is 31 + 14/60 ≈ 31.2333.
// In "-0740023" the minus applies to the whole field, giving -(74 + 23/3600).
TEST(ZoneTablePlace, ReadsTheZonesCoordinatesInBothPrecisions) {
  struct Case {
    const char* zone;
    double latitude, longitude;
  };
  // The expected values are built from degrees, minutes and seconds exactly as the table writes
  // them. Kiritimati checks a west longitude just north of the equator.
  const Case cases[] = {
      {"Asia/Shanghai", 31 + 14 / 60.0, 121 + 28 / 60.0},
      {"America/New_York", 40 + 42 / 60.0 + 51 / 3600.0, -(74 + 0 / 60.0 + 23 / 3600.0)},
      {"Australia/Sydney", -(33 + 52 / 60.0), 151 + 13 / 60.0},
      {"Pacific/Kiritimati", 1 + 52 / 60.0, -(157 + 20 / 60.0)},
      {"Europe/Oslo", 59 + 55 / 60.0, 10 + 45 / 60.0},
  };
  for (const Case& c : cases) {
    // Each lookup scans kTable, including its comment lines, for a row whose third column matches
    // the zone exactly.
    const auto place = ZoneTablePlace(kTable, c.zone);
    ASSERT_TRUE(place) << c.zone;
    EXPECT_NEAR(place->latitude, c.latitude, 1e-9) << c.zone;
    EXPECT_NEAR(place->longitude, c.longitude, 1e-9) << c.zone;
  }
}

// "Broken/Zone" has a row whose coordinates are unreadable. "Asia" is only a prefix of a zone,
// "codes" appears only in a comment line, and "" matches no row.
TEST(ZoneTablePlace, NothingForAnUnknownZoneOrABrokenLine) {
  for (const char* zone : {"Etc/UTC", "", "Broken/Zone", "Asia", "codes"}) {
    EXPECT_FALSE(ZoneTablePlace(kTable, zone)) << zone;
  }
  // An empty table yields nothing, even for a zone that does exist.
  EXPECT_FALSE(ZoneTablePlace("", "Asia/Shanghai"));
}

TEST(SystemPlace, TheSystemsOwnCoordinatesThenTheZoneThenItsOtherName) {
  SystemZone zone;
  zone.zone_table = kTable;
  // Links are written as "L target alias". Asia/Chongqing has no row of its own, so it is resolved
  // through its target, Asia/Shanghai.
  zone.zone_links = "L Asia/Shanghai PRC\nL Asia/Shanghai Asia/Chongqing\n";
  zone.name = "Asia/Chongqing";
  auto place = SystemPlace(zone);
  ASSERT_TRUE(place);
  // 31 + 14/60 ≈ 31.2333 is Shanghai's latitude, reached through the link.
  EXPECT_NEAR(place->latitude, 31.2333, 1e-3);
  zone.name = "Etc/UTC";
  // Etc/UTC has neither a table row nor a link, and the zone carries no coordinates of its own.
  EXPECT_FALSE(SystemPlace(zone));
  zone.latitude = 10;
  zone.longitude = 20;
  // Once the system zone carries its own latitude and longitude, those win, even though the name
  // still matches nothing in the table.
  place = SystemPlace(zone);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->latitude, 10);
  EXPECT_EQ(place->longitude, 20);
}

}  // namespace
}  // namespace tavimora::sun
