/*
 * Reads the Windows calendar clock as Unix seconds, turns them into local time under the zone's
 * current rules, and names the system zone with a place for it. Zone looks the zone's key name up
 * in the built-in table, else keeps the raw key name and takes the middle of the user's country.
 * The message window exists only while the notice list reports it is listened to; its handler
 * turns clock, zone and resume broadcasts into one notice to every listener.
 */
#include "platform/win32/win32_wall_clock.h"

#include <cwchar>
#include <iterator>

#include "platform/win32/wide_text.h"

namespace tavimora::win32 {
namespace {

constexpr WindowsZonePlace kWindowsZonePlaces[] = {
#include "windows_zone_places.inc"
};

// 100-nanosecond ticks from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 116444736000000000LL;
constexpr std::int64_t kTicksPerSecond = 10000000;

// Joins the two 32-bit halves into one count of 100-nanosecond ticks since 1601.
std::int64_t TicksOf(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime);
}

FILETIME FileTimeOf(std::int64_t ticks) {
  FILETIME time;
  // The inverse of TicksOf: low 32 bits here, the high 32 bits through an unsigned shift.
  time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
  time.dwHighDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(ticks) >> 32);
  return time;
}

// One coordinate of the user's country, as GetGeoInfoW writes it ("39.9").
std::optional<double> RegionCoordinate(GEOID region, GEOTYPE type) {
  wchar_t text[32] = {};
  // GetGeoInfoW returns the characters written; zero or less means no value for this region.
  if (GetGeoInfoW(region, type, text, static_cast<int>(std::size(text)), 0) <= 0)
    return std::nullopt;
  wchar_t* end = nullptr;
  const double value = std::wcstod(text, &end);
  // wcstod consumed nothing: the text is not a number.
  if (end == text) return std::nullopt;
  return value;
}

}  // namespace

const WindowsZonePlace* FindWindowsZone(const std::wstring& key) {
  // A linear scan with exact, case-sensitive comparison; the first matching entry wins.
  for (const WindowsZonePlace& place : kWindowsZonePlaces) {
    if (key == place.key) return &place;
  }
  return nullptr;
}

bool IsTimeJumpMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMECHANGE:
      return true;
    case WM_POWERBROADCAST:
      // Only the two resume notices count; the notice of going to sleep does not.
      return wparam == PBT_APMRESUMEAUTOMATIC || wparam == PBT_APMRESUMESUSPEND;
    case WM_SETTINGCHANGE: {
      // The regional settings, the zone among them; not every wallpaper or theme change.
      const auto* area = reinterpret_cast<const wchar_t*>(lparam);
      return area != nullptr && std::wcscmp(area, L"intl") == 0;
    }
    default:
      return false;
  }
}

Win32WallClock::Win32WallClock()
    : jumps_([this](bool listened) {
        if (listened) {
          window_ = std::make_unique<MessageWindow>(
              MessageWindow::Kind::kTopLevel,
              [this](UINT message, WPARAM wparam, LPARAM lparam, LRESULT&) {
                return HandleMessage(message, wparam, lparam);
              });
        } else {
          window_.reset();
        }
      }) {}

std::int64_t Win32WallClock::Now() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // Example: kUnixEpochTicks + 10000000 ticks gives 1; the division truncates toward zero.
  return (TicksOf(now) - kUnixEpochTicks) / kTicksPerSecond;
}

LocalTime Win32WallClock::ToLocal(std::int64_t utc_seconds) {
  const FILETIME utc_file = FileTimeOf(utc_seconds * kTicksPerSecond + kUnixEpochTicks);
  SYSTEMTIME utc{}, local{};
  FileTimeToSystemTime(&utc_file, &utc);
  // The zone's rules as they are now: the dynamic variant of this call, with the rules of
  // earlier years, is missing from Wine.
  TIME_ZONE_INFORMATION zone{};
  GetTimeZoneInformation(&zone);
  // If the conversion fails, local time is UTC and the offset comes out 0.
  if (!SystemTimeToTzSpecificLocalTime(&zone, &utc, &local)) local = utc;
  FILETIME local_file;
  SystemTimeToFileTime(&local, &local_file);
  // Seconds east of UTC: local two hours ahead of UTC gives 7200.
  const auto offset = static_cast<int>((TicksOf(local_file) - TicksOf(utc_file)) / kTicksPerSecond);
  return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, offset};
}

SystemZone Win32WallClock::Zone() {
  SystemZone result;
  DYNAMIC_TIME_ZONE_INFORMATION zone{};
  if (GetDynamicTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID) {
    if (const WindowsZonePlace* place = FindWindowsZone(zone.TimeZoneKeyName)) {
      result.name = place->zone;
      result.latitude = place->latitude;
      result.longitude = place->longitude;
      return result;
    }
    // The key name stands as the zone name, with coordinates from the country below.
    result.name = WideToUtf8(zone.TimeZoneKeyName);
  }
  // A zone the table lacks: the middle of the user's country.
  const GEOID region = GetUserGeoID(GEOCLASS_NATION);
  if (region != GEOID_NOT_AVAILABLE) {
    // Each coordinate may be missing on its own and then stays empty.
    result.latitude = RegionCoordinate(region, GEO_LATITUDE);
    result.longitude = RegionCoordinate(region, GEO_LONGITUDE);
  }
  return result;
}

std::unique_ptr<ChangeNotices> Win32WallClock::NotifyTimeJumps(std::function<void()> on_jump) {
  return jumps_.Add(std::move(on_jump));
}

bool Win32WallClock::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (IsTimeJumpMessage(message, wparam, lparam)) jumps_.Notify();
  return false;  // the default handling goes on
}

}  // namespace tavimora::win32
