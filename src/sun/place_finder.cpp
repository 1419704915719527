#include "sun/place_finder.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

namespace tavimora::sun {
namespace {

// One ISO 6709 angle: sign, then `degree_digits` digits of degrees, two of minutes and
// optionally two of seconds.
std::optional<double> Iso6709Angle(const std::string& text, std::size_t degree_digits) {
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  const std::string digits = text.substr(1);
  if (digits.size() != degree_digits + 2 && digits.size() != degree_digits + 4) return std::nullopt;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const double degrees = std::stoi(digits.substr(0, degree_digits));
  const double minutes = std::stoi(digits.substr(degree_digits, 2));
  const double seconds =
      digits.size() > degree_digits + 2 ? std::stoi(digits.substr(degree_digits + 2)) : 0;
  const double angle = degrees + minutes / 60 + seconds / 3600;
  return text[0] == '-' ? -angle : angle;
}

std::optional<Place> Iso6709Place(const std::string& text) {
  const auto split = text.find_first_of("+-", 1);
  if (split == std::string::npos) return std::nullopt;
  const auto latitude = Iso6709Angle(text.substr(0, split), 2);
  const auto longitude = Iso6709Angle(text.substr(split), 3);
  if (!latitude || !longitude) return std::nullopt;
  return Place{*latitude, *longitude};
}

}  // namespace

std::optional<double> ParseDegrees(const std::string& text, double limit) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const auto last = text.find_last_not_of(' ');
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  // One sign, taken here: from_chars takes no plus sign, and would read the minus of "+-39.9".
  const bool negative = *begin == '-';
  if (*begin == '+' || *begin == '-') ++begin;
  // Plain decimals, whatever the user's locale writes: no hexadecimal, no "inf" or "nan".
  if (begin == end || (*begin != '.' && (*begin < '0' || *begin > '9')) ||
      std::string_view(begin, end - begin).find_first_not_of("0123456789.-eE") !=
          std::string_view::npos)
    return std::nullopt;
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value) || std::abs(value) > limit)
    return std::nullopt;
  return negative ? -value : value;
}

std::optional<Place> ZoneTablePlace(const std::string& table, const std::string& zone) {
  if (zone.empty()) return std::nullopt;
  std::istringstream lines(table);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    // country codes, coordinates, zone, comments: separated by tabs
    const auto first = line.find('\t');
    const auto second = line.find('\t', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const auto third = line.find('\t', second + 1);
    const std::string name = line.substr(
        second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    if (name == zone) return Iso6709Place(line.substr(first + 1, second - first - 1));
  }
  return std::nullopt;
}

std::string LinkedZone(const std::string& links, const std::string& zone) {
  std::istringstream lines(links);
  std::string kind, target, name;
  while (lines >> kind >> target >> name) {
    if (kind == "L" && name == zone) return target;
  }
  return {};
}

std::optional<Place> SystemPlace(const SystemZone& zone) {
  if (zone.latitude && zone.longitude) return Place{*zone.latitude, *zone.longitude};
  if (auto place = ZoneTablePlace(zone.zone_table, zone.name)) return place;
  // An old or other name of a zone ("PRC", "Asia/Chongqing") stands where the zone stands.
  return ZoneTablePlace(zone.zone_table, LinkedZone(zone.zone_links, zone.name));
}

}  // namespace tavimora::sun
