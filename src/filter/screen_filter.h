#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "filter/gamma_table.h"
#include "platform/captured_ramp_keeper.h"
#include "platform/debug_output.h"
#include "platform/display_gamma.h"

namespace tavimora {

struct RefusedRamp {
  DisplayId display;
  int level;
  GammaRamp refused;
  bool kept_previous;
};

// The gamma tables and the three operations on the displays' ramps: capture each display once
// and compute its every level, set the ramp of a level, set the captured ramps back. One level
// applies to all displays, each from its own capture, so that every screen turns equally warm.
class ScreenFilter {
 public:
  ScreenFilter(DisplayGamma& display, CapturedRampKeeper& keeper, DebugOutput& debug)
      : display_(display), keeper_(keeper), debug_(debug) {}

  void BuildGammaTable();
  // Level 0 sets nothing; a level outside 0..100 sets the nearest end's ramp.
  void ApplyFilterLevel(int level);
  // Sets the captured ramps back and returns once the displays have taken them.
  void RestoreGamma();
  // After displays came, went, changed mode or woke from sleep: captures the new ones,
  // forgets the gone ones, and sets again on each the entry that was set last.
  void DisplaysChanged();

  // Called when a display did not take a ramp, once per run of refusals (again only after a
  // ramp was taken in between); kept_previous: the display still shows what it showed before.
  std::function<void(const RefusedRamp&)> OnRefused;

  // Whether at least one display has been captured.
  bool Built() const { return !screens_.empty(); }
  // The primary display's table; all zero while no display is captured.
  const GammaTable& Table() const;
  // The table of `display`; nullptr while it is not captured.
  const GammaTable* TableOf(DisplayId display) const;

 private:
  struct Screen {
    DisplayId id;
    std::unique_ptr<GammaTable> table;
  };

  // The table of `display` from its current ramp; nothing when the ramp cannot be read.
  std::unique_ptr<GammaTable> Capture(DisplayId display);
  GammaRamp ChooseCapture(DisplayId display, const GammaRamp& on_display);
  void Keep(DisplayId display, const GammaRamp& captured);
  void SetEntry(std::size_t entry);

  DisplayGamma& display_;
  CapturedRampKeeper& keeper_;
  DebugOutput& debug_;
  std::vector<Screen> screens_;  // in the order the displays are listed, the primary first
  // Every capture of this session, also of displays gone meanwhile: one that comes back may
  // still show a level set from its capture.
  std::vector<KeptCapture> kept_;
  std::optional<std::size_t> shown_entry_;  // the table entry set last
  bool capture_ran_ = false;
};

}  // namespace tavimora
