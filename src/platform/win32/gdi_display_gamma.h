#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/debug_output.h"
#include "platform/display_gamma.h"
#include "platform/say_once.h"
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
// Windows refuses ramps that stray too far from the identity unless the machine's
// GdiIcmGammaRange allows them, so the strongest levels may be refused while weaker ones pass.
// Since Windows 10 1909 the call returns TRUE for such a ramp as well: the filter reads every
// ramp back and tells of a refusal itself.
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
  // The device's name ("\\.\DISPLAY1"), as last listed.
  std::string NameOf(DisplayId display) override;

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
  // Writes `line` the first time of a run of failures.
  void ReportFailure(bool failed, SayOnce& said, const char* line);
  static void CALLBACK DesktopSwitched(HWINEVENTHOOK hook, DWORD event, HWND, LONG, LONG, DWORD,
                                       DWORD);
  void StopListening();

  DebugOutput& debug_;
  GdiGammaCalls& calls_;
  std::vector<Device> devices_;
  std::function<void()> changed_;
  std::unique_ptr<MessageWindow> change_listener_;
  bool session_notices_ = false;
  HWINEVENTHOOK desktop_switch_hook_ = nullptr;
  SayOnce read_failure_said_;
};

}  // namespace tavimora::win32
