#include "filter/screen_filter.h"

#include <algorithm>

namespace tavimora {
namespace {

// Whether `on_display` is the ramp of some level from 1 to 100 computed from `captured`.
bool IsFilteredFrom(const GammaRamp& captured, const GammaRamp& on_display) {
  for (int level = kMinFilterLevel + 1; level <= kMaxFilterLevel; ++level) {
    if (FilterRamp(captured, level) == on_display) return true;
  }
  return false;
}

std::vector<KeptCapture>::iterator KeptOf(std::vector<KeptCapture>& kept, DisplayId display) {
  return std::find_if(kept.begin(), kept.end(),
                      [display](const KeptCapture& k) { return k.display == display; });
}

}  // namespace

void ScreenFilter::BuildGammaTable() {
  capture_ran_ = true;
  kept_ = keeper_.Load();
  for (const DisplayId id : display_.Displays()) {
    if (auto table = Capture(id)) screens_.push_back({id, std::move(table)});
  }
  // A capture of unknown display served its one purpose now; every display keeps its own.
  std::erase_if(kept_, [](const KeptCapture& kept) { return kept.display == 0; });
  if (Built()) keeper_.Save(kept_);
}

std::unique_ptr<GammaTable> ScreenFilter::Capture(DisplayId display) {
  GammaRamp on_display;
  if (!display_.ReadRamp(display, on_display)) return nullptr;  // nothing meaningful to set
  auto table = std::make_unique<GammaTable>();
  (*table)[0] = ChooseCapture(display, on_display);
  FillLevelRamps(*table);
  Keep(display, (*table)[0]);
  return table;
}

GammaRamp ScreenFilter::ChooseCapture(DisplayId display, const GammaRamp& on_display) {
  // No working display shows an all-black ramp; some virtual servers report one. Dimming or
  // restoring from it would turn the screen black.
  if (IsAllZero(on_display)) {
    debug_.Write("gamma ramp reads as all zero; taking the identity ramp");
    return IdentityRamp();
  }
  // After a crash, or when a display comes back, it may still show a level this program set
  // from the capture kept for it; capturing that tinted ramp would darken the screen further
  // every time. A capture of an earlier version names no display and is asked for each.
  for (const KeptCapture& kept : kept_) {
    if ((kept.display == display || kept.display == 0) && kept.ramp != on_display &&
        IsFilteredFrom(kept.ramp, on_display)) {
      debug_.Write("display keeps a filtered ramp from an earlier run; restoring its capture");
      return kept.ramp;
    }
  }
  return on_display;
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
    } else if (auto table = Capture(id)) {
      screens.push_back({id, std::move(table)});
      captured = true;
    }
  }
  screens_ = std::move(screens);  // what is not listed any more is gone
  if (captured) keeper_.Save(kept_);
  // Drivers put their own ramp back on a mode change or a wake-up.
  if (shown_entry_) SetEntry(*shown_entry_);
}

void ScreenFilter::ApplyFilterLevel(int level) {
  if (level == 0 || !Built()) return;
  SetEntry(static_cast<std::size_t>(ClampFilterLevel(level)) + 1);
}

void ScreenFilter::RestoreGamma() {
  if (!Built()) return;
  SetEntry(0);
  // The program often ends right after: the user's own ramps must be shown by then, or the
  // screen stays filtered with nothing left running to undo it.
  display_.FinishUploads();
}

void ScreenFilter::SetEntry(std::size_t entry) {
  shown_entry_ = entry;
  for (const Screen& screen : screens_) display_.SetRamp(screen.id, (*screen.table)[entry]);
}

const GammaTable& ScreenFilter::Table() const {
  static const GammaTable kNothingCaptured{};
  return Built() ? *screens_.front().table : kNothingCaptured;
}

const GammaTable* ScreenFilter::TableOf(DisplayId display) const {
  const auto found = std::find_if(screens_.begin(), screens_.end(),
                                  [display](const Screen& screen) { return screen.id == display; });
  return found != screens_.end() ? found->table.get() : nullptr;
}

}  // namespace tavimora
