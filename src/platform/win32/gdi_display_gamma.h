#pragma once

#include "platform/debug_output.h"
#include "platform/display_gamma.h"

namespace tavimora::win32 {

// The primary display's ramp through GDI: the screen's device context is taken for each
// call and given back after it. Windows refuses ramps that stray too far from the identity
// unless the machine's GdiIcmGammaRange allows them, so the strongest levels may be refused
// while weaker ones pass; a refusal is written to the debug output once, and again only
// after a ramp has passed in between.
class GdiDisplayGamma : public DisplayGamma {
 public:
  explicit GdiDisplayGamma(DebugOutput& debug) : debug_(debug) {}

  bool ReadRamp(GammaRamp& ramp) override;
  bool SetRamp(const GammaRamp& ramp) override;

 private:
  // Writes `line` the first time of a run of failures.
  void ReportFailure(bool failed, bool& reported, const char* line);

  DebugOutput& debug_;
  bool read_failure_reported_ = false;
  bool refusal_reported_ = false;
};

}  // namespace tavimora::win32
