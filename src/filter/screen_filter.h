#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "filter/gamma_table.h"
#include "platform/captured_ramp_keeper.h"
#include "platform/debug_output.h"
#include "platform/display_gamma.h"
#include "platform/say_once.h"
#include "platform/timer.h"

namespace tavimora {

// A ramp a display did not take: it did not read back as sent, whatever the call returned.
struct RefusedRamp {
  DisplayId display;
  int level;  // the filter level; 0 for the captured ramp
  GammaRamp refused;
  bool kept_previous;  // the display still shows what it showed before
};

// The gamma tables and the three operations on the displays' ramps: capture each display once
// and compute its every level, set the ramp of a level, set the captured ramps back. One level
// applies to all displays, each from its own capture, so that every screen turns equally warm.
// Every ramp set is read back: what a display shows is what counts, compared at the precision
// the display keeps.
class ScreenFilter {
 public:
  // At most this often, while a level is set, the displays are read to find ramps that
  // something else put there without telling.
  static constexpr int kRampCheckIntervalMs = 5000;
  // A display the system refused is asked for again at most once per wait, which starts here
  // and doubles with every question in a row up to the longest; never in a loop.
  static constexpr int kFirstAskAgainWaitMs = 5000;
  static constexpr int kLongestAskAgainWaitMs = 320000;

  // The displays by the names people know them by (the system's, else the number it goes by):
  // `shown` show what the filter set last (a level, or their own ramps while none is set),
  // `refused` do not: the system refused it, or something else changed it.
  struct DisplayReport {
    std::vector<std::string> shown;
    std::vector<std::string> refused;
  };

  // Without `timers`, nothing checks the displays between the calls, and a display the system
  // refused is asked for again once.
  ScreenFilter(DisplayGamma& display, CapturedRampKeeper& keeper, DebugOutput& debug,
               TimerService* timers = nullptr);

  void BuildGammaTable();
  // Asks again for the displays the system refused, as DisplaysChanged and CheckDisplays do.
  // Level 0 sets the captured ramps where a level shows: 0 % shows each screen as it was
  // before the filter, never the tint of the level set before it. A level outside 0..100 sets
  // the nearest end's ramp.
  void ApplyFilterLevel(int level);
  // Sets the captured ramps back and returns once the displays have taken them.
  void RestoreGamma();
  // At a normal exit, after RestoreGamma: the kept captures are dropped when every display
  // was seen to show its own ramp again. A display that still shows a level keeps them, for
  // the next start to know that level for this program's.
  void ForgetCaptures();
  // After displays came, went, changed mode or woke from sleep: captures the new ones,
  // forgets the gone ones, sets again on each the entry that was set last, and asks again for
  // those the system refused.
  void DisplaysChanged();
  // After something that may have put its own ramps on the displays without any notice (a
  // full-screen program that left): sets the entry set last again on every display, in a way
  // that takes effect also where a driver ignores a ramp equal to the last it was given.
  void SetAgain();
  // Reads every display and sets the entry set last again where something else changed it;
  // asks again for those the system refused. Runs by itself every kRampCheckIntervalMs while
  // a level is set.
  void CheckDisplays();
  // What each display shows now; nothing before the displays were first captured.
  DisplayReport ReportDisplays();

  // Called when a display did not take a ramp, once per run of refusals (again only after a
  // ramp was taken in between); kept_previous: the display still shows what it showed before.
  // Not called for a display the system refused as a whole (DisplayGamma::Refused).
  std::function<void(const RefusedRamp&)> OnRefused;

  // Whether at least one display has been captured.
  bool Built() const { return !screens_.empty(); }
  // Whether the entry set last is the ramp of a level above 0: the displays are filtered.
  bool ShowsLevel() const { return Built() && LevelSetLast(); }
  // The primary display's table; all zero while no display is captured.
  const GammaTable& Table() const;
  // The table of `display`; nullptr while it is not captured. Valid until the displays
  // change: the tables live with the captured displays' list.
  const GammaTable* TableOf(DisplayId display) const;
  // How many low bits of each value `display` drops, once learned.
  std::optional<int> LostBitsOf(DisplayId display) const;

 private:
  struct Screen {
    DisplayId id = 0;
    GammaTable table;
    std::optional<int> lost_bits;      // learned at the first need, once
    std::optional<std::size_t> taken;  // the entry the display was last seen to show
    SayOnce change;                    // since the display was last found as left
  };

  // The captured display `display`; nullptr while it is not captured.
  const Screen* ScreenOf(DisplayId display) const;
  // The display with its table from its current ramp; nothing when the ramp cannot be read.
  std::optional<Screen> Capture(DisplayId display);
  // The ramp to take as `screen`'s own, which shows `on_display`; whether it must be set.
  std::pair<GammaRamp, bool> ChooseCapture(Screen& screen, const GammaRamp& on_display);
  bool IsFilteredFrom(const Screen& screen, const GammaRamp& captured,
                      const GammaRamp& on_display) const;
  void LearnPrecision(Screen& screen, const GammaRamp& around);
  void Keep(DisplayId display, const GammaRamp& captured);
  void SetEntry(std::size_t entry);
  // Sets `entry` on one display and reads it back; `again`: first one step off, so that a
  // driver that ignores a ramp equal to the last it was given takes it all the same.
  void SetOn(Screen& screen, std::size_t entry, bool again);
  // Reads `screen` back: `entry` is taken when it shows `sent`; a refusal is told otherwise.
  void Verify(Screen& screen, std::size_t entry, const GammaRamp& sent);
  void TellRefusal(Screen& screen, std::size_t entry, const GammaRamp& sent, bool kept_previous);
  // Starts a run of refusals of `display`: false when one runs already.
  bool StartRefusalRun(DisplayId display);
  // Ends the run of refusals of `display`, if one runs: it showed what it was given.
  void EndRefusalRun(DisplayId display);
  // Tells the start of a run of the system's refusals and asks again where the wait is over.
  void AskRefusedAgain();
  void WaitBeforeAskingAgain();
  // Whether the entry set last is the ramp of a level above 0, captured displays or none.
  bool LevelSetLast() const { return shown_entry_ && *shown_entry_ > 1; }
  // `display` as the lines and the status name it.
  std::string Label(DisplayId display);
  void UpdateRampCheck();

  DisplayGamma& display_;
  CapturedRampKeeper& keeper_;
  DebugOutput& debug_;
  TimerService* timers_;
  std::unique_ptr<Timer> ramp_check_timer_;
  // Displays in a run of refusals, told at its start: until one shows what it was given.
  std::vector<DisplayId> refusal_runs_;
  // The wait before the system is asked again for the displays it refused, and how many
  // questions in a row were asked since every display last showed the level at a check.
  std::unique_ptr<Timer> ask_again_wait_;
  int asks_in_a_row_ = 0;
  std::vector<Screen> screens_;  // in the order the displays are listed, the primary first
  // Every capture of this session, also of displays gone meanwhile: one that comes back may
  // still show a level set from its capture.
  std::vector<KeptCapture> kept_;
  // No place keeps captures: a ramp on a display may be a tint an earlier run left behind.
  bool past_unknown_ = false;
  std::optional<std::size_t> shown_entry_;  // the table entry set last
  bool capture_ran_ = false;
};

}  // namespace tavimora
