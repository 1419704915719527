#include "platform/win32/registry_ramp_keeper.h"

#include "platform/win32/registry_key.h"
#include "platform/win32/system_error_text.h"
#include "platform/win32/wide_text.h"

namespace tavimora::win32 {

// Windows runs little-endian only, so the ramp's memory is the value's data as it stands.
static_assert(sizeof(GammaRamp) == 768 * 2);

std::optional<GammaRamp> RegistryRampKeeper::Load() {
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Utf8ToWide(key_path_).c_str(), 0, KEY_QUERY_VALUE,
                    key.Receive()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  GammaRamp ramp;
  DWORD type = REG_NONE;
  DWORD size = sizeof ramp;
  // Any other type or length is not a capture of ours.
  if (RegQueryValueExW(key.get(), Utf8ToWide(kValueName).c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(&ramp), &size) != ERROR_SUCCESS ||
      type != REG_BINARY || size != sizeof ramp) {
    return std::nullopt;
  }
  return ramp;
}

void RegistryRampKeeper::Save(const GammaRamp& captured) {
  RegistryKey key;
  LSTATUS status =
      RegCreateKeyExW(HKEY_CURRENT_USER, Utf8ToWide(key_path_).c_str(), 0, nullptr,
                      REG_OPTION_VOLATILE, KEY_SET_VALUE, nullptr, key.Receive(), nullptr);
  if (status == ERROR_SUCCESS) {
    status = RegSetValueExW(key.get(), Utf8ToWide(kValueName).c_str(), 0, REG_BINARY,
                            reinterpret_cast<const BYTE*>(&captured), sizeof captured);
  }
  if (status != ERROR_SUCCESS) {
    debug_.Write("Could not keep the captured gamma ramp in " + CurrentUserKeyName(key_path_) +
                 ": " + SystemErrorText(static_cast<unsigned long>(status)));
  }
}

}  // namespace tavimora::win32
