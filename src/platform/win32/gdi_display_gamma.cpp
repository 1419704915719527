#include "platform/win32/gdi_display_gamma.h"

#include <cwchar>
#include <iterator>
#include <utility>

namespace tavimora::win32 {
namespace {

// GDI reads and writes the three arrays of 256 words, red, green, blue, as they lie here.
static_assert(sizeof(GammaRamp) == 3 * 256 * sizeof(WORD));

class DisplayDc {
 public:
  explicit DisplayDc(const std::wstring& device)
      : dc_(CreateDCW(nullptr, device.c_str(), nullptr, nullptr)) {}
  ~DisplayDc() {
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  DisplayDc(const DisplayDc&) = delete;
  DisplayDc& operator=(const DisplayDc&) = delete;

  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// "\\.\DISPLAY2" is display 2; a name of another form is numbered after its place in the list,
// beyond any device number.
DisplayId IdOfDevice(const wchar_t* name, DWORD index) {
  constexpr wchar_t kPrefix[] = L"\\\\.\\DISPLAY";
  constexpr std::size_t kPrefixLength = std::size(kPrefix) - 1;
  if (std::wcsncmp(name, kPrefix, kPrefixLength) == 0) {
    wchar_t* end = nullptr;
    const unsigned long number = std::wcstoul(name + kPrefixLength, &end, 10);
    if (end != name + kPrefixLength && *end == L'\0' && number > 0) return number;
  }
  return (DisplayId{1} << 32) + index;
}

}  // namespace

std::vector<DisplayId> GdiDisplayGamma::Displays() {
  devices_.clear();
  DISPLAY_DEVICEW device{};
  device.cb = sizeof device;
  for (DWORD index = 0; EnumDisplayDevicesW(nullptr, index, &device, 0); ++index) {
    if (device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) {
      Device listed{IdOfDevice(device.DeviceName, index), device.DeviceName};
      if (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) {
        devices_.insert(devices_.begin(), std::move(listed));
      } else {
        devices_.push_back(std::move(listed));
      }
    }
    device = {};
    device.cb = sizeof device;
  }
  std::vector<DisplayId> ids;
  for (const Device& listed : devices_) ids.push_back(listed.id);
  return ids;
}

std::optional<std::wstring> GdiDisplayGamma::DeviceName(DisplayId display) {
  for (int pass = 0; pass < 2; ++pass) {
    for (const Device& listed : devices_) {
      if (listed.id == display) return listed.name;
    }
    if (pass == 0) Displays();
  }
  return std::nullopt;
}

bool GdiDisplayGamma::ReadRamp(DisplayId display, GammaRamp& ramp) {
  const std::optional<std::wstring> device = DeviceName(display);
  bool read = false;
  if (device) {
    const DisplayDc dc(*device);
    read = dc.get() != nullptr && GetDeviceGammaRamp(dc.get(), &ramp);
  }
  ReportFailure(!read, read_failure_reported_,
                "Could not read the display's gamma ramp: the filter cannot change the colours "
                "of the screen.");
  return read;
}

bool GdiDisplayGamma::SetRamp(DisplayId display, const GammaRamp& ramp) {
  const std::optional<std::wstring> device = DeviceName(display);
  bool set = false;
  if (device) {
    const DisplayDc dc(*device);
    // SetDeviceGammaRamp takes a non-const pointer but does not write through it.
    set = dc.get() != nullptr && SetDeviceGammaRamp(dc.get(), const_cast<GammaRamp*>(&ramp));
  }
  return set;
}

void GdiDisplayGamma::SetChangeHandler(std::function<void()> changed) {
  change_listener_.reset();
  if (!changed) return;
  // Broadcasts reach top-level windows only.
  change_listener_ = std::make_unique<MessageWindow>(
      MessageWindow::Kind::kTopLevel,
      [changed = std::move(changed)](UINT message, WPARAM wparam, LPARAM, LRESULT&) {
        // Every resume is told as "automatic", one that a user woke also as "suspend".
        const bool woke = message == WM_POWERBROADCAST && wparam == PBT_APMRESUMEAUTOMATIC;
        if (message == WM_DISPLAYCHANGE || woke) changed();
        return false;  // the system's own handling goes on
      });
}

void GdiDisplayGamma::ReportFailure(bool failed, bool& reported, const char* line) {
  if (failed && !reported) debug_.Write(line);
  reported = failed;
}

}  // namespace tavimora::win32
