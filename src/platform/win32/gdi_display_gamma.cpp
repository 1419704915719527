#include "platform/win32/gdi_display_gamma.h"

#include <windows.h>

namespace tavimora::win32 {
namespace {

// GDI reads and writes the three arrays of 256 words, red, green, blue, as they lie here.
static_assert(sizeof(GammaRamp) == 3 * 256 * sizeof(WORD));

class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)) {}
  ~ScreenDc() {
    if (dc_ != nullptr) ReleaseDC(nullptr, dc_);
  }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;

  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace

bool GdiDisplayGamma::ReadRamp(DisplayId display, GammaRamp& ramp) {
  if (display != kPrimaryDisplay) return false;
  const ScreenDc screen;
  const bool read = screen.get() != nullptr && GetDeviceGammaRamp(screen.get(), &ramp);
  ReportFailure(!read, read_failure_reported_,
                "Could not read the display's gamma ramp: the filter cannot change the colours "
                "of the screen.");
  return read;
}

bool GdiDisplayGamma::SetRamp(DisplayId display, const GammaRamp& ramp) {
  if (display != kPrimaryDisplay) return false;
  const ScreenDc screen;
  // SetDeviceGammaRamp takes a non-const pointer but does not write through it.
  const bool set =
      screen.get() != nullptr && SetDeviceGammaRamp(screen.get(), const_cast<GammaRamp*>(&ramp));
  ReportFailure(!set, refusal_reported_,
                "The display refused the gamma ramp: the screen keeps its colours until a ramp "
                "closer to the display's own is set. Windows allows ramps this far from the "
                "identity only when the value GdiIcmGammaRange of HKEY_LOCAL_MACHINE\\SOFTWARE\\"
                "Microsoft\\Windows NT\\CurrentVersion\\ICM permits them.");
  return set;
}

void GdiDisplayGamma::ReportFailure(bool failed, bool& reported, const char* line) {
  if (failed && !reported) debug_.Write(line);
  reported = failed;
}

}  // namespace tavimora::win32
