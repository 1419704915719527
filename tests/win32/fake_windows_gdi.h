#pragma once

#include <map>
#include <string>
#include <vector>

#include "filter/gamma_table.h"
#include "filter/windows_gamma_range.h"
#include "platform/win32/gdi_gamma_calls.h"

namespace tavimora::win32::testing_support {

// Windows 10's GDI and its drivers as the public record describes them, each behaviour on when
// a test asks for it; displays named "\\.\DISPLAY1" (primary) and "\\.\DISPLAY2", both
// showing the identity at first.
class FakeWindowsGdi : public GdiGammaCalls {
 public:
  // Windows 10 1909 and later: a ramp beyond the range is not applied, and the call still
  // returns TRUE.
  bool refuses_beyond_range = false;
  // The driver keeps this many bits of each entry (16: all).
  int bits_kept = 16;
  // The driver ignores a ramp identical to the last one it was given.
  bool ignores_identical = false;

  std::vector<Device> ListDevices() override {
    return {
        {L"\\\\.\\DISPLAY1", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE},
        {L"\\\\.\\DISPLAY2", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP},
        {L"\\\\.\\DISPLAY3", 0}};
  }

  bool GetRamp(const std::wstring& device, GammaRamp& ramp) override {
    ramp = Shown(device);
    return true;
  }

  bool SetRamp(const std::wstring& device, const GammaRamp& ramp) override {
    ++sets;
    if (refuses_beyond_range && !WithinWindowsGammaRange(ramp)) return true;
    const auto last = given_.find(device);
    const bool identical = last != given_.end() && last->second == ramp;
    given_[device] = ramp;
    if (ignores_identical && identical) return true;
    shown_[device] = Kept(ramp);
    return true;
  }

  // The driver puts its own ramp back, the identity, as after an unlock or a desktop switch;
  // what it was given last it remembers.
  void Reset() {
    for (auto& [device, shown] : shown_) shown = IdentityRamp();
  }

  GammaRamp Shown(const std::wstring& device) {
    const auto found = shown_.find(device);
    return found != shown_.end() ? found->second : IdentityRamp();
  }

  int sets = 0;

 private:
  GammaRamp Kept(GammaRamp ramp) const {
    // A driver of b bits repeats the kept bits below them, as 257 x (v >> 8) for 8 bits.
    const int dropped = 16 - bits_kept;
    for (auto* channel : {&ramp.red, &ramp.green, &ramp.blue}) {
      for (auto& v : *channel) {
        const unsigned kept = v >> dropped;
        unsigned widened = kept << dropped;
        for (int shift = dropped - bits_kept; shift > -bits_kept && dropped > 0;
             shift -= bits_kept) {
          widened |= shift >= 0 ? kept << shift : kept >> -shift;
        }
        v = static_cast<std::uint16_t>(widened);
      }
    }
    return ramp;
  }

  std::map<std::wstring, GammaRamp> given_;
  std::map<std::wstring, GammaRamp> shown_;
};

}  // namespace tavimora::win32::testing_support
