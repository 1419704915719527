/*
 * Simulates gamma displays held in a map by id, with each SimScreen counting reads and recording
 * uploads. SetRamp stores what the display would show after rounding to its kept bits, unless the
 * screen ignores or silently refuses the set. A refused screen is left out of Displays and fails
 * reads and sets until AnswerQuestions answers a queued AskAgain with yes.
 */
#include "platform/sim/sim_display_gamma.h"

#include <utility>

namespace tavimora::sim {

std::vector<DisplayId> SimDisplayGamma::Displays() {
  std::vector<DisplayId> ids;
  for (const auto& [id, screen] : screens) {
    if (!screen.refused) ids.push_back(id);
  }
  return ids;
}

std::string SimDisplayGamma::NameOf(DisplayId display) {
  const auto found = screens.find(display);
  return found != screens.end() ? found->second.name : std::string();
}

std::vector<DisplayId> SimDisplayGamma::Refused() {
  std::vector<DisplayId> ids;
  for (const auto& [id, screen] : screens) {
    if (screen.refused) ids.push_back(id);
  }
  return ids;
}

void SimDisplayGamma::AskAgain(DisplayId display) {
  const auto found = screens.find(display);
  if (found == screens.end() || !found->second.refused) return;
  ++found->second.asked_again;
  asked_.push_back(display);
}

void SimDisplayGamma::AnswerQuestions() {
  bool yielded = false;
  // The queue is emptied before answering, so questions asked from the change handler wait for the
  // next call.
  for (const DisplayId id : std::exchange(asked_, {})) {
    const auto found = screens.find(id);
    if (found == screens.end() || !found->second.yields_when_asked) continue;
    found->second.refused = false;
    yielded = true;
  }
  if (yielded) TellChange();
}

void SimDisplayGamma::RefuseFromOutside(DisplayId display) {
  screens.at(display).refused = true;
  TellChange();
}

bool SimDisplayGamma::ReadRamp(DisplayId display, GammaRamp& out) {
  const auto found = screens.find(display);
  // A read of a refused or unknown display is not counted in reads, while a failing read is.
  if (found == screens.end() || found->second.refused) return false;
  SimScreen& screen = found->second;
  ++screen.reads;
  if (screen.read_fails) return false;
  out = screen.ramp;
  return true;
}

bool SimDisplayGamma::SetRamp(DisplayId display, const GammaRamp& in) {
  const auto found = screens.find(display);
  if (found == screens.end() || found->second.set_fails || found->second.refused) return false;
  SimScreen& screen = found->second;
  screen.uploads.push_back(in);
  ++sent_uploads;
  // Upload counts include ignored and silently refused sets, and last_set is updated even when the
  // set is ignored.
  const bool ignored = screen.ignores_identical && screen.last_set == in;
  screen.last_set = in;
  if (!ignored && !screen.refuses_silently) screen.ramp = Rounded(in, screen.kept_bits);
  return true;
}

GammaRamp SimDisplayGamma::Rounded(const GammaRamp& ramp, int kept_bits) {
  if (kept_bits >= 16) return ramp;
  const int dropped = 16 - kept_bits;
  GammaRamp rounded = ramp;
  for (auto* channel : {&rounded.red, &rounded.green, &rounded.blue}) {
    for (std::uint16_t& value : *channel) {
      // The kept bits repeated into the low ones, as 8 bits become 257 x (v >> 8).
      const unsigned kept = value >> dropped;
      unsigned filled = kept << dropped;
      // With 8 kept bits, 0xABCD keeps 0xAB, shifts it to 0xAB00, and the single pass at shift 0
      // fills 0xABAB; with 6 kept bits the passes shift by 4 and then -2.
      for (int shift = dropped - kept_bits; shift > -kept_bits; shift -= kept_bits) {
        filled |= shift >= 0 ? kept << shift : kept >> -shift;
      }
      value = static_cast<std::uint16_t>(filled);
    }
  }
  return rounded;
}

SimScreen& SimDisplayGamma::Connect(DisplayId display, const GammaRamp& shown) {
  // operator[] keeps an existing screen's flags and counters and replaces only its ramp.
  SimScreen& screen = screens[display];
  screen.ramp = shown;
  TellChange();
  return screen;
}

void SimDisplayGamma::Disconnect(DisplayId display) {
  screens.erase(display);
  TellChange();
}

void SimDisplayGamma::TellChange() {
  if (changed_) changed_();
}

void SimDisplayGamma::ResetFromOutside(DisplayId display, const GammaRamp& shown) {
  // last_set is left alone, so an identical set afterwards on a screen that ignores identical sets
  // leaves this ramp showing.
  screens.at(display).ramp = shown;
}

}  // namespace tavimora::sim
