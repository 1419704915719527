#include "platform/win32/registry_ramp_keeper.h"

#include <cstring>

#include "platform/win32/registry_key.h"
#include "platform/win32/system_error_text.h"
#include "platform/win32/wide_text.h"

namespace tavimora::win32 {

namespace {

// Windows runs little-endian only, so the ids' and ramps' memory is the value's data as it
// stands.
static_assert(sizeof(GammaRamp) == 768 * 2);
constexpr std::size_t kCaptureSize = sizeof(DisplayId) + sizeof(GammaRamp);
// Far more displays than any machine drives; a longer value is not ours.
constexpr std::size_t kMaxCaptures = 64;

}  // namespace

std::vector<KeptCapture> RegistryRampKeeper::Load() {
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Utf8ToWide(key_path_).c_str(), 0, KEY_QUERY_VALUE,
                    key.Receive()) != ERROR_SUCCESS) {
    return {};
  }
  std::vector<BYTE> data(kMaxCaptures * kCaptureSize);
  DWORD type = REG_NONE;
  DWORD size = static_cast<DWORD>(data.size());
  if (RegQueryValueExW(key.get(), Utf8ToWide(kValueName).c_str(), nullptr, &type, data.data(),
                       &size) != ERROR_SUCCESS ||
      type != REG_BINARY) {
    return {};
  }
  std::vector<KeptCapture> captures;
  if (size == sizeof(GammaRamp)) {
    captures.emplace_back();
    std::memcpy(&captures.back().ramp, data.data(), sizeof(GammaRamp));
    return captures;
  }
  if (size == 0 || size % kCaptureSize != 0) return {};  // any other length is not ours
  captures.resize(size / kCaptureSize);
  const BYTE* next = data.data();
  for (KeptCapture& capture : captures) {
    std::memcpy(&capture.display, next, sizeof(DisplayId));
    std::memcpy(&capture.ramp, next + sizeof(DisplayId), sizeof(GammaRamp));
    next += kCaptureSize;
  }
  return captures;
}

void RegistryRampKeeper::Save(const std::vector<KeptCapture>& captures) {
  std::vector<BYTE> data(captures.size() * kCaptureSize);
  BYTE* next = data.data();
  for (const KeptCapture& capture : captures) {
    std::memcpy(next, &capture.display, sizeof(DisplayId));
    std::memcpy(next + sizeof(DisplayId), &capture.ramp, sizeof(GammaRamp));
    next += kCaptureSize;
  }
  RegistryKey key;
  LSTATUS status =
      RegCreateKeyExW(HKEY_CURRENT_USER, Utf8ToWide(key_path_).c_str(), 0, nullptr,
                      REG_OPTION_VOLATILE, KEY_SET_VALUE, nullptr, key.Receive(), nullptr);
  if (status == ERROR_SUCCESS) {
    status = RegSetValueExW(key.get(), Utf8ToWide(kValueName).c_str(), 0, REG_BINARY, data.data(),
                            static_cast<DWORD>(data.size()));
  }
  if (status != ERROR_SUCCESS) {
    debug_.Write("Could not keep the captured gamma ramps in " + CurrentUserKeyName(key_path_) +
                 ": " + SystemErrorText(static_cast<unsigned long>(status)));
  }
}

}  // namespace tavimora::win32
