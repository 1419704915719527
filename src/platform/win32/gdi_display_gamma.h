#pragma once

#include "platform/debug_output.h"
#include "platform/display_gamma.h"

namespace tavimora::win32 {

// The primary display's ramp through GDI, as the one display listed: the screen's device
// context is taken for each call and given back after it. Changes of the displays are not
// told yet. Windows refuses ramps that stray too far from the identity
// unless the machine's GdiIcmGammaRange allows them, so the strongest levels may be refused
// while weaker ones pass; a refusal is written to the debug output once, and again only
// after a ramp has passed in between.
class GdiDisplayGamma : public DisplayGamma {
 public:
  static constexpr DisplayId kPrimaryDisplay = 1;

  explicit GdiDisplayGamma(DebugOutput& debug) : debug_(debug) {}

  std::vector<DisplayId> Displays() override { return {kPrimaryDisplay}; }
  bool ReadRamp(DisplayId display, GammaRamp& ramp) override;
  bool SetRamp(DisplayId display, const GammaRamp& ramp) override;
  void SetChangeHandler(std::function<void()>) override {}

 private:
  // Writes `line` the first time of a run of failures.
  void ReportFailure(bool failed, bool& reported, const char* line);

  DebugOutput& debug_;
  bool read_failure_reported_ = false;
  bool refusal_reported_ = false;
};

}  // namespace tavimora::win32
