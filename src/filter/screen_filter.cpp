#include "filter/screen_filter.h"

#include <algorithm>
#include <string>

#include "filter/ramp_precision.h"

namespace tavimora {
namespace {

std::vector<KeptCapture>::iterator KeptOf(std::vector<KeptCapture>& kept, DisplayId display) {
  return std::find_if(kept.begin(), kept.end(),
                      [display](const KeptCapture& k) { return k.display == display; });
}

int LevelOf(std::size_t entry) {
  return entry == 0 ? 0 : static_cast<int>(entry) - 1;
}

std::string RampName(std::size_t entry) {
  return entry <= 1 ? std::string("its captured ramp") : "level " + std::to_string(LevelOf(entry));
}

// Entries 0 and 1 are the same ramp, the capture.
bool SameRamp(std::size_t entry, std::size_t other) {
  return entry == other || (entry <= 1 && other <= 1);
}

// A name the system gave, fit for one line of a status: printable, without the list's commas
// or spaces, and short; the number the display goes by otherwise.
std::string NameOrNumber(const std::string& name, DisplayId display) {
  constexpr std::size_t kLongestName = 40;
  const bool fit =
      !name.empty() && name.size() <= kLongestName &&
      std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 0x7f && c != ','; });
  return fit ? name : std::to_string(display);
}

}  // namespace

ScreenFilter::ScreenFilter(DisplayGamma& display, CapturedRampKeeper& keeper, DebugOutput& debug,
                           TimerService* timers)
    : display_(display), keeper_(keeper), debug_(debug), timers_(timers) {
  if (timers != nullptr) {
    ramp_check_timer_ =
        timers->CreateTimer(kRampCheckIntervalMs, false, [this] { CheckDisplays(); });
  }
}

void ScreenFilter::BuildGammaTable() {
  capture_ran_ = true;
  past_unknown_ = !keeper_.CanKeep();
  if (past_unknown_) {
    debug_.Write(
        "No place can keep the captured gamma ramps, so a tint left by a crash could not be "
        "told from a display's own ramp: the filter takes the identity ramp as every display's "
        "own and sets it back at the end.");
  } else {
    kept_ = keeper_.Load();
  }
  for (const DisplayId id : display_.Displays()) {
    if (auto screen = Capture(id)) screens_.push_back(std::move(*screen));
  }
  // A capture of unknown display served its one purpose now; every display keeps its own.
  std::erase_if(kept_, [](const KeptCapture& kept) { return kept.display == 0; });
  if (Built() && !past_unknown_) keeper_.Save(kept_);
  AskRefusedAgain();
}

std::optional<ScreenFilter::Screen> ScreenFilter::Capture(DisplayId display) {
  GammaRamp on_display;
  if (!display_.ReadRamp(display, on_display)) return std::nullopt;  // nothing meaningful to set
  Screen screen;
  screen.id = display;
  auto [captured, must_set] = ChooseCapture(screen, on_display);
  screen.taken = 0;
  if (must_set) {
    display_.SetRamp(display, captured);
    GammaRamp shown;
    if (display_.ReadRamp(display, shown) &&
        ShowsAtPrecision(shown, captured, screen.lost_bits.value_or(kMaxLostBits))) {
      captured = shown;  // where the display rounds, its own ramp is what it shows
    } else {
      TellRefusal(screen, 0, captured, false);
      screen.taken.reset();
    }
  }
  screen.table = GammaTable(captured);
  Keep(display, captured);
  return screen;
}

std::pair<GammaRamp, bool> ScreenFilter::ChooseCapture(Screen& screen,
                                                       const GammaRamp& on_display) {
  // No working display shows an all-black ramp; some virtual servers report one. Dimming or
  // restoring from it would turn the screen black.
  if (IsAllZero(on_display)) {
    debug_.Write("gamma ramp reads as all zero; taking the identity ramp");
    return {IdentityRamp(), false};
  }
  // Without a kept capture to compare with, any ramp may be a tint a crashed run left: taking
  // it as the display's own would darken the screen further at every start.
  if (past_unknown_) return {IdentityRamp(), on_display != IdentityRamp()};
  // After a crash, or when a display comes back, it may still show a level this program set
  // from the capture kept for it, as the display rounds it; capturing that tinted ramp would
  // darken the screen further every time. A capture of an earlier version names no display
  // and is asked for each.
  bool probed = false;
  for (const KeptCapture& kept : kept_) {
    if ((kept.display != screen.id && kept.display != 0) || kept.ramp == on_display) continue;
    if (!screen.lost_bits) {
      LearnPrecision(screen, on_display);
      probed = true;
    }
    if (IsFilteredFrom(screen, kept.ramp, on_display)) {
      debug_.Write("display keeps a filtered ramp from an earlier run; restoring its capture");
      return {kept.ramp, true};
    }
  }
  // The probe is on the display now: its own ramp goes back.
  return {on_display, probed};
}

// Whether `on_display` is the ramp of some level from 1 to 100 computed from `captured`, as
// the display shows it, and not `captured` itself.
bool ScreenFilter::IsFilteredFrom(const Screen& screen, const GammaRamp& captured,
                                  const GammaRamp& on_display) const {
  const int lost_bits = screen.lost_bits.value_or(0);
  if (ShowsAtPrecision(on_display, captured, lost_bits)) return false;
  for (int level = kMinFilterLevel + 1; level <= kMaxFilterLevel; ++level) {
    if (ShowsAtPrecision(on_display, FilterRamp(captured, level), lost_bits)) return true;
  }
  return false;
}

// The ramp a display shows tells nothing of the bits it drops when it happens to need none of
// them, as the identity does: a probe with every low bit flipped does.
void ScreenFilter::LearnPrecision(Screen& screen, const GammaRamp& around) {
  const GammaRamp probe = PrecisionProbe(around);
  display_.SetRamp(screen.id, probe);
  GammaRamp shown;
  screen.lost_bits = display_.ReadRamp(screen.id, shown) ? LostBits(probe, shown) : kMaxLostBits;
}

void ScreenFilter::Keep(DisplayId display, const GammaRamp& captured) {
  if (const auto own = KeptOf(kept_, display); own != kept_.end()) {
    own->ramp = captured;
  } else {
    kept_.push_back({display, captured});
  }
}

void ScreenFilter::DisplaysChanged() {
  if (!capture_ran_) return;  // the start captures every display anyway
  const std::vector<DisplayId> now = display_.Displays();
  std::vector<Screen> screens;
  bool captured = false;
  for (const DisplayId id : now) {
    const auto known = std::find_if(screens_.begin(), screens_.end(),
                                    [id](const Screen& screen) { return screen.id == id; });
    if (known != screens_.end()) {
      screens.push_back(std::move(*known));
    } else if (auto screen = Capture(id)) {
      screens.push_back(std::move(*screen));
      captured = true;
    }
  }
  screens_ = std::move(screens);  // what is not listed any more is gone
  if (captured && !past_unknown_) keeper_.Save(kept_);
  // Drivers put their own ramp back on a mode change or a wake-up.
  SetAgain();
  AskRefusedAgain();
  const std::vector<DisplayId> refused = display_.Refused();
  std::erase_if(refusal_runs_, [&](DisplayId id) {
    return ScreenOf(id) == nullptr &&
           std::find(refused.begin(), refused.end(), id) == refused.end();
  });
  UpdateRampCheck();  // the first displays may have come, or the last been refused
}

void ScreenFilter::SetAgain() {
  if (!shown_entry_) return;
  for (Screen& screen : screens_) SetOn(screen, *shown_entry_, true);
}

void ScreenFilter::CheckDisplays() {
  if (!LevelSetLast()) return;
  AskRefusedAgain();
  bool all_show = display_.Refused().empty();
  for (Screen& screen : screens_) {
    GammaRamp shown;
    if (!display_.ReadRamp(screen.id, shown)) continue;  // gone: the change notice tells
    if (screen.taken &&
        ShowsAtPrecision(shown, screen.table[*screen.taken], screen.lost_bits.value_or(0))) {
      screen.change.Rearm();
      continue;
    }
    all_show = false;
    if (screen.change.Now()) {
      debug_.Write("Something else changed the gamma ramp of display " + Label(screen.id) +
                   "; setting " + RampName(*shown_entry_) + " again.");
    }
    SetOn(screen, *shown_entry_, true);
  }
  // Every display showed the level for a while: a refusal later starts its waits anew.
  if (all_show) {
    asks_in_a_row_ = 0;
    ask_again_wait_.reset();
  }
}

// Without a display captured yet (a display service that answers late, or every display
// refused), the entry is kept for the displays told of later.
void ScreenFilter::ApplyFilterLevel(int level) {
  if (!capture_ran_) return;
  AskRefusedAgain();
  const auto entry = static_cast<std::size_t>(ClampFilterLevel(level)) + 1;
  // Level 0 is the captured ramps, which the displays show already while no level was set last
  // (a fade-in's first step, a stepper held at the dial's start).
  if (entry == 1 && !LevelSetLast()) return;
  SetEntry(entry);
}

void ScreenFilter::RestoreGamma() {
  if (!capture_ran_) return;
  SetEntry(0);
  if (!Built()) return;
  // The program often ends right after: the user's own ramps must be shown by then, or the
  // screen stays filtered with nothing left running to undo it.
  display_.FinishUploads();
}

void ScreenFilter::ForgetCaptures() {
  if (!Built() || past_unknown_) return;
  const bool all_own = std::all_of(screens_.begin(), screens_.end(),
                                   [](const Screen& screen) { return screen.taken == 0u; });
  if (all_own) keeper_.Forget();
}

void ScreenFilter::SetEntry(std::size_t entry) {
  shown_entry_ = entry;
  for (Screen& screen : screens_) SetOn(screen, entry, false);
  UpdateRampCheck();
}

void ScreenFilter::SetOn(Screen& screen, std::size_t entry, bool again) {
  if (!screen.lost_bits) LearnPrecision(screen, screen.table.Captured());
  const GammaRamp ramp = screen.table[entry];
  if (again) display_.SetRamp(screen.id, NudgedRamp(ramp, *screen.lost_bits));
  display_.SetRamp(screen.id, ramp);
  Verify(screen, entry, ramp);
}

void ScreenFilter::Verify(Screen& screen, std::size_t entry, const GammaRamp& sent) {
  const int lost_bits = screen.lost_bits.value_or(kMaxLostBits);
  GammaRamp shown;
  const bool read = display_.ReadRamp(screen.id, shown);
  if (read && ShowsAtPrecision(shown, sent, lost_bits)) {
    screen.taken = entry;
    EndRefusalRun(screen.id);
    return;
  }
  const bool kept_previous =
      read && screen.taken && ShowsAtPrecision(shown, screen.table[*screen.taken], lost_bits);
  if (!kept_previous) screen.taken.reset();
  TellRefusal(screen, entry, sent, kept_previous);
}

void ScreenFilter::TellRefusal(Screen& screen, std::size_t entry, const GammaRamp& sent,
                               bool kept_previous) {
  if (!StartRefusalRun(screen.id)) return;
  const std::string display = "display " + Label(screen.id);
  debug_.Write("The display refused the gamma ramp: " + display +
               (kept_previous
                    ? " still shows the ramp it showed before instead of " + RampName(entry) +
                          ". A weaker level may be let through; the filter tries again when "
                          "the level or the displays change."
                    : " reads back neither " + RampName(entry) +
                          " nor the ramp it showed before: something else is setting its "
                          "ramp, or it cannot be read. The filter sets the level again when "
                          "it finds the ramp changed."));
  if (OnRefused) OnRefused(RefusedRamp{screen.id, LevelOf(entry), sent, kept_previous});
}

bool ScreenFilter::StartRefusalRun(DisplayId display) {
  if (std::find(refusal_runs_.begin(), refusal_runs_.end(), display) != refusal_runs_.end()) {
    return false;
  }
  refusal_runs_.push_back(display);
  return true;
}

void ScreenFilter::EndRefusalRun(DisplayId display) {
  if (std::erase(refusal_runs_, display) == 0) return;
  debug_.Write("Display " + Label(display) + " shows the filter's gamma ramps again.");
}

void ScreenFilter::AskRefusedAgain() {
  const std::vector<DisplayId> refused = display_.Refused();
  for (const DisplayId id : refused) {
    if (!StartRefusalRun(id)) continue;
    debug_.Write("The system refused the gamma ramps of display " + Label(id) +
                 " (another program holds them, or the screen has none now): it stays "
                 "unfiltered. The filter asks for them again when the displays change, when a "
                 "level is set and, less and less often, while it filters.");
  }
  if (refused.empty()) return;
  const bool waiting = ask_again_wait_ ? ask_again_wait_->Enabled() : asks_in_a_row_ > 0;
  if (waiting) return;
  for (const DisplayId id : refused) display_.AskAgain(id);
  WaitBeforeAskingAgain();
}

void ScreenFilter::WaitBeforeAskingAgain() {
  const int doublings = std::min(asks_in_a_row_, 6);
  ++asks_in_a_row_;
  if (timers_ == nullptr) return;  // asked once
  const int wait = std::min(kFirstAskAgainWaitMs << doublings, kLongestAskAgainWaitMs);
  ask_again_wait_ =
      timers_->CreateTimer(wait, true, [this] { ask_again_wait_->SetEnabled(false); });
}

ScreenFilter::DisplayReport ScreenFilter::ReportDisplays() {
  DisplayReport report;
  if (!capture_ran_) return report;
  const std::size_t entry = shown_entry_.value_or(0);
  for (const Screen& screen : screens_) {
    const bool shows = screen.taken && SameRamp(*screen.taken, entry);
    (shows ? report.shown : report.refused).push_back(Label(screen.id));
  }
  for (const DisplayId id : display_.Refused()) report.refused.push_back(Label(id));
  return report;
}

std::string ScreenFilter::Label(DisplayId display) {
  return NameOrNumber(display_.NameOf(display), display);
}

void ScreenFilter::UpdateRampCheck() {
  // With the filter off nothing needs the displays read, nor asked for again: the timer sleeps.
  if (!ramp_check_timer_) return;
  ramp_check_timer_->SetEnabled(LevelSetLast() && (Built() || !display_.Refused().empty()));
}

const GammaTable& ScreenFilter::Table() const {
  static const GammaTable kNothingCaptured;
  return Built() ? screens_.front().table : kNothingCaptured;
}

const ScreenFilter::Screen* ScreenFilter::ScreenOf(DisplayId display) const {
  const auto found = std::find_if(screens_.begin(), screens_.end(),
                                  [display](const Screen& screen) { return screen.id == display; });
  return found != screens_.end() ? &*found : nullptr;
}

const GammaTable* ScreenFilter::TableOf(DisplayId display) const {
  const Screen* screen = ScreenOf(display);
  return screen != nullptr ? &screen->table : nullptr;
}

std::optional<int> ScreenFilter::LostBitsOf(DisplayId display) const {
  const Screen* screen = ScreenOf(display);
  return screen != nullptr ? screen->lost_bits : std::nullopt;
}

}  // namespace tavimora
