#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/debug_output.h"
#include "platform/display_gamma.h"
#include "platform/win32/message_window.h"

namespace tavimora::win32 {

// The ramps of the display devices attached to the desktop, through GDI: each device's
// context is made for each call and deleted after it. A display is named by the number of
// its device ("\\.\DISPLAY2" is 2), which Windows keeps while the device is there. Changes are
// told from the broadcasts every top-level window hears: a change of the displays
// (WM_DISPLAYCHANGE) and the machine's waking (WM_POWERBROADCAST), after which the driver may
// have reset the ramps.
// Windows refuses ramps that stray too far from the identity unless the machine's
// GdiIcmGammaRange allows them, so the strongest levels may be refused while weaker ones pass.
// Since Windows 10 1909 the call returns TRUE for such a ramp as well: the filter reads every
// ramp back and tells of a refusal itself.
class GdiDisplayGamma : public DisplayGamma {
 public:
  explicit GdiDisplayGamma(DebugOutput& debug) : debug_(debug) {}

  std::vector<DisplayId> Displays() override;
  bool ReadRamp(DisplayId display, GammaRamp& ramp) override;
  bool SetRamp(DisplayId display, const GammaRamp& ramp) override;
  void SetChangeHandler(std::function<void()> changed) override;

 private:
  struct Device {
    DisplayId id;
    std::wstring name;
  };
  // The device's name, from the last listing, or listed again when it is not there.
  std::optional<std::wstring> DeviceName(DisplayId display);
  // Writes `line` the first time of a run of failures.
  void ReportFailure(bool failed, bool& reported, const char* line);

  DebugOutput& debug_;
  std::vector<Device> devices_;
  std::unique_ptr<MessageWindow> change_listener_;
  bool read_failure_reported_ = false;
};

}  // namespace tavimora::win32
