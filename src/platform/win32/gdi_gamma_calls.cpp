#include "platform/win32/gdi_gamma_calls.h"

#include "platform/win32/unique_handle.h"

namespace tavimora::win32 {
namespace {

// GDI reads and writes the three arrays of 256 words, red, green, blue, as they lie here.
static_assert(sizeof(GammaRamp) == 3 * 256 * sizeof(WORD));

DeviceContext DisplayDc(const std::wstring& device) {
  return DeviceContext(CreateDCW(nullptr, device.c_str(), nullptr, nullptr));
}

class SystemCalls : public GdiGammaCalls {
 public:
  std::vector<Device> ListDevices() override {
    std::vector<Device> devices;
    DISPLAY_DEVICEW device{};
    device.cb = sizeof device;
    for (DWORD index = 0; EnumDisplayDevicesW(nullptr, index, &device, 0); ++index) {
      devices.push_back({device.DeviceName, device.StateFlags});
      device = {};
      device.cb = sizeof device;
    }
    return devices;
  }

  bool GetRamp(const std::wstring& device, GammaRamp& ramp) override {
    const DeviceContext dc = DisplayDc(device);
    return dc && GetDeviceGammaRamp(dc.get(), &ramp);
  }

  bool SetRamp(const std::wstring& device, const GammaRamp& ramp) override {
    const DeviceContext dc = DisplayDc(device);
    // SetDeviceGammaRamp takes a non-const pointer but does not write through it.
    return dc && SetDeviceGammaRamp(dc.get(), const_cast<GammaRamp*>(&ramp));
  }
};

}  // namespace

GdiGammaCalls& SystemGdiGammaCalls() {
  static SystemCalls calls;
  return calls;
}

}  // namespace tavimora::win32
