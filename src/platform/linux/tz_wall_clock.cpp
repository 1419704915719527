#include "platform/linux/tz_wall_clock.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/linux/read_file.h"

namespace tavimora::linux_platform {
namespace {

constexpr const char* kZoneTables[] = {"/usr/share/zoneinfo/zone1970.tab",
                                       "/usr/share/zoneinfo/zone.tab"};
constexpr const char* kZoneData = "/usr/share/zoneinfo/tzdata.zi";
constexpr std::size_t kZoneFileLimit = 1 << 20;

// A file of the database, "" when it cannot be read.
std::string ZoneFile(const char* path) {
  std::string text;
  if (ReadWholeFile(path, kZoneFileLimit, text)) return {};
  return text;
}

}  // namespace

std::string SystemZoneName(const char* tz_variable, const std::string& localtime_link_target) {
  if (tz_variable && *tz_variable) {
    std::string name = tz_variable;
    if (name.front() == ':') name.erase(0, 1);
    // A path names the zone by its place under a zoneinfo folder, as the link does.
    if (name.front() != '/') return name;
    return SystemZoneName(nullptr, name);
  }
  const std::string marker = "zoneinfo/";
  const auto at = localtime_link_target.rfind(marker);
  if (at == std::string::npos) return {};
  std::string name = localtime_link_target.substr(at + marker.size());
  // The database's own copies in right/ and posix/ are the same zones.
  for (const char* prefix : {"posix/", "right/"}) {
    if (name.starts_with(prefix)) name.erase(0, std::string(prefix).size());
  }
  return name;
}

TzWallClock::TzWallClock(WatchReadable watch_readable)
    : watch_readable_(std::move(watch_readable)), jumps_([this](bool listened) {
        if (listened) {
          ArmClockSetWatch();
        } else {
          watch_.reset();
          if (timer_fd_ >= 0) close(timer_fd_);
          timer_fd_ = -1;
        }
      }) {}

TzWallClock::~TzWallClock() {
  watch_.reset();
  if (timer_fd_ >= 0) close(timer_fd_);
}

std::int64_t TzWallClock::Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

LocalTime TzWallClock::ToLocal(std::int64_t utc_seconds) {
  // tzset reads the zone's rules again when $TZ or the file behind /etc/localtime changed.
  tzset();
  const auto when = static_cast<time_t>(utc_seconds);
  tm local{};
  localtime_r(&when, &local);
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec,
          static_cast<int>(local.tm_gmtoff)};
}

SystemZone TzWallClock::Zone() {
  SystemZone zone;
  std::error_code error;
  const auto link = std::filesystem::read_symlink("/etc/localtime", error);
  zone.name = SystemZoneName(std::getenv("TZ"), error ? std::string() : link.string());
  for (const char* table : kZoneTables) zone.zone_table += ZoneFile(table) + "\n";
  std::istringstream data(ZoneFile(kZoneData));
  for (std::string line; std::getline(data, line);) {
    if (line.starts_with("L ")) zone.zone_links += line + "\n";
  }
  return zone;
}

std::unique_ptr<ChangeNotices> TzWallClock::NotifyTimeJumps(std::function<void()> on_jump) {
  return jumps_.Add(std::move(on_jump));
}

// A timer far in the future on the calendar clock, which the kernel cancels (the read fails
// with ECANCELED) whenever somebody sets that clock.
void TzWallClock::ArmClockSetWatch() {
  if (!watch_readable_) return;
  if (timer_fd_ < 0) {
    timer_fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer_fd_ < 0) return;
  }
  itimerspec far{};
  far.it_value.tv_sec = static_cast<time_t>(INT32_MAX);
  if (timerfd_settime(timer_fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr) != 0)
    return;
  if (!watch_) watch_ = watch_readable_(timer_fd_, [this] { ClockWasSet(); });
}

void TzWallClock::ClockWasSet() {
  std::uint64_t expirations = 0;
  const ssize_t got = read(timer_fd_, &expirations, sizeof expirations);
  if (got < 0 && errno == EAGAIN) return;
  // Cancelled: armed again for the next setting, then told.
  ArmClockSetWatch();
  jumps_.Notify();
}

}  // namespace tavimora::linux_platform
