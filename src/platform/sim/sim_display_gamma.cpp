#include "platform/sim/sim_display_gamma.h"

namespace tavimora::sim {

std::vector<DisplayId> SimDisplayGamma::Displays() {
  std::vector<DisplayId> ids;
  for (const auto& [id, screen] : screens) ids.push_back(id);
  return ids;
}

bool SimDisplayGamma::ReadRamp(DisplayId display, GammaRamp& out) {
  const auto found = screens.find(display);
  if (found == screens.end()) return false;
  SimScreen& screen = found->second;
  ++screen.reads;
  if (screen.read_fails) return false;
  out = screen.ramp;
  return true;
}

bool SimDisplayGamma::SetRamp(DisplayId display, const GammaRamp& in) {
  const auto found = screens.find(display);
  if (found == screens.end() || found->second.set_fails) return false;
  found->second.ramp = in;
  found->second.uploads.push_back(in);
  ++sent_uploads;
  return true;
}

SimScreen& SimDisplayGamma::Connect(DisplayId display, const GammaRamp& shown) {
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

}  // namespace tavimora::sim
