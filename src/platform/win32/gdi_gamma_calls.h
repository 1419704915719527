#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/display_gamma.h"

namespace tavimora::win32 {

// The few GDI calls behind the displays' ramps, one interface so that tests can play what
// Windows and its drivers do and Wine does not: a refused ramp reported as taken (Windows 10
// 1909 and later), entries kept to 8 or 10 bits, the ramp reset on an event, a ramp identical
// to the last one ignored.
class GdiGammaCalls {
 public:
  struct Device {
    std::wstring name;  // "\\.\DISPLAY1"
    DWORD state = 0;    // DISPLAY_DEVICE_ATTACHED_TO_DESKTOP, DISPLAY_DEVICE_PRIMARY_DEVICE...
  };

  virtual ~GdiGammaCalls() = default;
  // EnumDisplayDevicesW: every adapter's device, in the system's order.
  virtual std::vector<Device> ListDevices() = 0;
  // GetDeviceGammaRamp and SetDeviceGammaRamp on a context of the device, kept until the
  // devices are listed again.
  virtual bool GetRamp(const std::wstring& device, GammaRamp& ramp) = 0;
  virtual bool SetRamp(const std::wstring& device, const GammaRamp& ramp) = 0;
};

// The system's own calls.
GdiGammaCalls& SystemGdiGammaCalls();

}  // namespace tavimora::win32
