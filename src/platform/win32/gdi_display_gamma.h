#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/debug_output.h"
#include "platform/display_gamma.h"
#include "platform/win32/gdi_gamma_calls.h"
#include "platform/win32/message_window.h"

namespace tavimora::win32 {

// The ramps of the display devices attached to the desktop, through GDI: each device's
// context is made for each call and deleted after it. A display is named by the number of
// its device ("\\.\DISPLAY2" is 2), which Windows keeps while the device is there.
// Windows and its drivers put their own ramp back after a change of the displays
// (WM_DISPLAYCHANGE), the machine's waking (WM_POWERBROADCAST), the session's unlocking or
// reconnecting (WM_WTSSESSION_CHANGE) and a switch of the input desktop, such as the secure
// desktop of an administrator prompt (EVENT_SYSTEM_DESKTOPSWITCH); each is told as a change.
// Some drivers ignore a ramp identical to the last one they were given, also when they have put
// their own back since: a ramp set again that the display does not show goes out a second
// time, after a slightly different one.
// Windows refuses ramps that stray too far from the identity unless the machine's
// GdiIcmGammaRange allows them, so the strongest levels may be refused while weaker ones pass;
// a refusal that the call reports is written to the debug output once, and again only after a
// ramp has passed in between. From Windows 10 1909 on the call reports none.
class GdiDisplayGamma : public DisplayGamma {
 public:
  explicit GdiDisplayGamma(DebugOutput& debug, GdiGammaCalls& calls = SystemGdiGammaCalls())
      : debug_(debug), calls_(calls) {}
  ~GdiDisplayGamma() override;
  GdiDisplayGamma(const GdiDisplayGamma&) = delete;
  GdiDisplayGamma& operator=(const GdiDisplayGamma&) = delete;

  std::vector<DisplayId> Displays() override;
  bool ReadRamp(DisplayId display, GammaRamp& ramp) override;
  bool SetRamp(DisplayId display, const GammaRamp& ramp) override;
  void SetChangeHandler(std::function<void()> changed) override;

  // Whether a message of the system's may have left the displays with a ramp of their own.
  static bool MayHaveResetRamps(UINT message, WPARAM wparam);
  // The hidden window that hears the system's messages while a handler is set.
  HWND ChangeListener() const { return change_listener_ ? change_listener_->Handle() : nullptr; }

 private:
  struct Device {
    DisplayId id;
    std::wstring name;
  };
  // The device's name, from the last listing, or listed again when it is not there.
  std::optional<std::wstring> DeviceName(DisplayId display);
  // Whether the display, as far as it keeps a ramp's values, shows `ramp`.
  bool Shows(const std::wstring& device, const GammaRamp& ramp);
  // Writes `line` the first time of a run of failures.
  void ReportFailure(bool failed, bool& reported, const char* line);
  static void CALLBACK DesktopSwitched(HWINEVENTHOOK hook, DWORD event, HWND, LONG, LONG, DWORD,
                                       DWORD);
  void StopListening();

  DebugOutput& debug_;
  GdiGammaCalls& calls_;
  std::vector<Device> devices_;
  std::map<DisplayId, GammaRamp> last_set_;  // the ramp each display was last given
  std::function<void()> changed_;
  std::unique_ptr<MessageWindow> change_listener_;
  bool session_notices_ = false;
  HWINEVENTHOOK desktop_switch_hook_ = nullptr;
  bool read_failure_reported_ = false;
  bool refusal_reported_ = false;
};

}  // namespace tavimora::win32
