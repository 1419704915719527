#include "platform/win32/gdi_gamma_calls.h"

#include <functional>
#include <map>

#include "platform/win32/unique_handle.h"

namespace tavimora::win32 {
namespace {

// GDI reads and writes the three arrays of 256 words, red, green, blue, as they lie here.
static_assert(sizeof(GammaRamp) == 3 * 256 * sizeof(WORD));

DeviceContext DisplayDc(const std::wstring& device) {
  return DeviceContext(CreateDCW(nullptr, device.c_str(), nullptr, nullptr));
}

// A display's context is kept from one call to the next: making one asks Windows, and under
// Wine its server three times over, about every display, which would be the whole cost of
// the filter's check of the ramps every few seconds.
class SystemCalls : public GdiGammaCalls {
 public:
  std::vector<Device> ListDevices() override {
    // The displays are listed anew after they changed: their contexts are made anew as well.
    contexts_.clear();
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
    return OnContext(device, [&ramp](HDC dc) { return GetDeviceGammaRamp(dc, &ramp) != FALSE; });
  }

  bool SetRamp(const std::wstring& device, const GammaRamp& ramp) override {
    // SetDeviceGammaRamp takes a non-const pointer but does not write through it.
    return OnContext(device, [&ramp](HDC dc) {
      return SetDeviceGammaRamp(dc, const_cast<GammaRamp*>(&ramp)) != FALSE;
    });
  }

 private:
  // Makes `call` on the device's kept context. One that fails is dropped and the call made
  // once more on a new context, for a device that went and came back under its name; only a
  // context that worked is kept.
  bool OnContext(const std::wstring& device, const std::function<bool(HDC)>& call) {
    if (const auto kept = contexts_.find(device); kept != contexts_.end()) {
      if (call(kept->second.get())) return true;
      contexts_.erase(kept);
    }
    DeviceContext dc = DisplayDc(device);
    if (!dc || !call(dc.get())) return false;
    contexts_.emplace(device, std::move(dc));
    return true;
  }

  std::map<std::wstring, DeviceContext> contexts_;
};

}  // namespace

GdiGammaCalls& SystemGdiGammaCalls() {
  static SystemCalls calls;
  return calls;
}

}  // namespace tavimora::win32
