// Smart adjustment: the filter follows the sun at the user's place. From sunset it fades in to
// the saved level, from sunrise it fades out; the user's own move holds until the next sunrise
// or sunset. One timer waits for the next change; a jump of the calendar clock, a new zone or
// a wake-up looks again at once.
#include <algorithm>

#include "filter/gamma_table.h"
#include "sun/place_finder.h"
#include "ui/debug_format.h"
#include "ui/unit1.h"

namespace tavimora {
namespace {

constexpr sun::UtcSeconds kLongestWait = 24 * 3600;
constexpr const char* kPlainTooltip = "Tavimora";

// Stops a timer that may be running its own tick: it is kept in `retired`, where the next
// retirement frees it.
void Retire(std::unique_ptr<Timer>& timer, std::unique_ptr<Timer>& retired) {
  retired = std::move(timer);
  if (retired) retired->SetEnabled(false);
}

}  // namespace

void TForm1::vxswtchSwitchSmartChecked() {
  if (vxswtchSwitchSmart->Checked()) {
    debug_.Write("SmartOn");
    config_.WriteSmart(1);
    StartSmart(false);
  } else {
    debug_.Write("SmartOff");
    config_.WriteSmart(0);
    // The filter stays as it is now; only the sun no longer moves it.
    retired_smart_timer_.reset();
    SmartTimer.reset();
    time_jumps_.reset();
    smart_hold_until_.reset();
    smart_fade_.reset();
    ShowSmartTooltip(std::nullopt);
  }
}

void TForm1::SmartTimerTimer() {
  SmartAdjust();
}

void TForm1::StartSmart(bool at_start) {
  smart_place_ = FindPlace();
  smart_hold_until_.reset();
  smart_fade_.reset();
  // By day, and in a fade, the start leaves the filter off and the sun decides; at night it
  // fades in as always.
  if (at_start && smart_place_ &&
      sun::ScheduleAt(platform_.wall_clock.Now(), *smart_place_).phase != sun::SunPhase::kNight)
    SmartFilterOff();
  if (!time_jumps_) {
    time_jumps_ = platform_.wall_clock.NotifyTimeJumps([this] {
      RunEvent([this] {
        // The zone may be another one now, and with it the place.
        smart_place_ = FindPlace();
        SmartAdjust();
      });
    });
  }
  SmartAdjust();
}

std::optional<sun::Place> TForm1::FindPlace() {
  const auto latitude_text = config_.ReadPlaceText("lat");
  const auto longitude_text = config_.ReadPlaceText("lon");
  if (latitude_text || longitude_text) {
    const auto latitude = sun::ParseDegrees(latitude_text.value_or(""), 90);
    const auto longitude = sun::ParseDegrees(longitude_text.value_or(""), 180);
    if (latitude && longitude) {
      debug_.Write(DebugFormat("smart place (settings): %f, %f", *latitude, *longitude));
      return sun::Place{*latitude, *longitude};
    }
    debug_.Write(
        "smart place: lat and lon in the settings are not both decimal degrees (lat -90 to 90, "
        "lon -180 to 180); the time zone's place is used");
  }
  const SystemZone zone = platform_.wall_clock.Zone();
  const auto place = sun::SystemPlace(zone);
  if (place) {
    debug_.Write(DebugFormat("smart place (zone %s): %f, %f", zone.name.substr(0, 64).c_str(),
                             place->latitude, place->longitude));
  } else {
    debug_.Write("smart place: the time zone tells no place; set lat and lon in the settings");
  }
  return place;
}

void TForm1::SmartAdjust() {
  if (!vxswtchSwitchSmart->Checked()) return;
  if (!smart_place_) {
    Retire(SmartTimer, retired_smart_timer_);
    ShowSmartTooltip(std::nullopt);
    return;
  }
  const sun::UtcSeconds now = platform_.wall_clock.Now();
  const sun::SunSchedule schedule = sun::ScheduleAt(now, *smart_place_);
  ShowSmartTooltip(schedule);
  if (smart_hold_until_) {
    // A clock set back must not stretch the user's hold beyond the next sunrise or sunset.
    smart_hold_until_ = std::min(*smart_hold_until_, schedule.next_event);
    if (now < *smart_hold_until_) {
      ArmSmartTimer(now, *smart_hold_until_);
      return;
    }
    smart_hold_until_.reset();
  }
  FollowSun(schedule);
  ArmSmartTimer(now, schedule.next_change);
}

void TForm1::FollowSun(const sun::SunSchedule& schedule) {
  const int level = ClampFilterLevel(config_.ReadPos());
  switch (schedule.phase) {
    case sun::SunPhase::kNight:
      if (!FilterOn) {
        // As the filter switch's on action: the fade-in to the saved level.
        debug_.Write("smart: night");
        ShowFilterOnLook();
        FilterOn = true;
        FilterOnTimer->SetEnabled(true);
      } else if (smart_fade_) {
        debug_.Write(DebugFormat("smart: night, level %d", level));
        ApplyFilterLevel(level);
      }
      smart_fade_.reset();
      break;
    case sun::SunPhase::kDay:
      smart_fade_.reset();
      if (FilterOn) {
        debug_.Write("smart: day");
        SmartFilterOff();
      }
      break;
    case sun::SunPhase::kFadingIn:
      // A filter that is on already (the user's choice, or since the start) stays as it is;
      // one that is off comes in from nothing.
      if (FilterOn && !smart_fade_) break;
      if (!FilterOn) {
        ShowFilterOnLook();
        FilterOn = true;
        smart_fade_.reset();
      }
      EndFadeIn();
      ApplySmartFade(level, 0, schedule);
      break;
    case sun::SunPhase::kFadingOut:
      // From the saved level, which the user's own moves and the fade-in end at.
      if (!FilterOn) break;
      EndFadeIn();
      ApplySmartFade(level, level, schedule);
      break;
  }
}

// A fade starts from the level shown: `shown` at its sunset or sunrise when the filter was not in
// one of the sun's fades, else where that fade stands when the sun turns it back after a night
// or day shorter than a fade.
void TForm1::ApplySmartFade(int level, double shown, const sun::SunSchedule& schedule) {
  const bool in = schedule.phase == sun::SunPhase::kFadingIn;
  if (!smart_fade_) {
    smart_fade_ = sun::FadeStart{in, shown, schedule.fade_from};
  } else if (smart_fade_->in != in) {
    const double turned = sun::LevelInFade(*smart_fade_, level, schedule.share);
    smart_fade_ = sun::FadeStart{in, turned, schedule.share};
  }
  const int faded = sun::RoundedLevel(sun::LevelInFade(*smart_fade_, level, schedule.share));
  debug_.Write(DebugFormat(in ? "smart: fade in %d" : "smart: fade out %d", faded));
  ApplyFilterLevel(faded);
}

// The dial, a stepper or the filter switch moved by the user is obeyed; the schedule waits
// until the next sunrise or sunset.
void TForm1::HoldSmartForUser() {
  if (!vxswtchSwitchSmart->Checked() || !smart_place_) return;
  const sun::UtcSeconds now = platform_.wall_clock.Now();
  const sun::SunSchedule schedule = sun::ScheduleAt(now, *smart_place_);
  smart_fade_.reset();
  if (smart_hold_until_ == schedule.next_event) return;  // a stepper repeats every 10 ms
  smart_hold_until_ = schedule.next_event;
  ArmSmartTimer(now, schedule.next_event);
}

// The timer is replaced, also from within its own tick.
void TForm1::ArmSmartTimer(sun::UtcSeconds now, sun::UtcSeconds when) {
  const sun::UtcSeconds wait = std::clamp<sun::UtcSeconds>(when - now, 1, kLongestWait);
  Retire(SmartTimer, retired_smart_timer_);
  SmartTimer = platform_.timers.CreateTimer(static_cast<int>(wait * 1000), true,
                                            Handler(&TForm1::SmartTimerTimer));
}

// As the filter switch's off action, and a fade-in still running ends too.
void TForm1::SmartFilterOff() {
  EndFadeIn();
  SwitchFilterOff();
}

std::string TForm1::SmartTooltip(const std::optional<sun::SunSchedule>& schedule) {
  if (!vxswtchSwitchSmart->Checked()) return kPlainTooltip;
  if (!schedule) return "Tavimora · 位置未知，智能调节暂停";
  const bool night =
      schedule->phase == sun::SunPhase::kNight || schedule->phase == sun::SunPhase::kFadingIn;
  if (schedule->polar) return night ? "Tavimora · 极夜，全天过滤" : "Tavimora · 极昼，全天不过滤";
  const LocalTime local = platform_.wall_clock.ToLocal(schedule->next_event);
  return DebugFormat(schedule->next_is_sunset ? "Tavimora · 日落 %02d:%02d 开始过滤"
                                              : "Tavimora · 日出 %02d:%02d 停止过滤",
                     local.hour, local.minute);
}

void TForm1::ShowSmartTooltip(const std::optional<sun::SunSchedule>& schedule) {
  std::string tooltip = SmartTooltip(schedule);
  if (tooltip == tray_tooltip_) return;
  tray_tooltip_ = std::move(tooltip);
  if (TrayIcon1) TrayIcon1->SetTooltip(tray_tooltip_);
}

}  // namespace tavimora
