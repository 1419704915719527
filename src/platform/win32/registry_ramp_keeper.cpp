#include "platform/win32/registry_ramp_keeper.h"

#include <string>

#include "platform/win32/registry_key.h"
#include "platform/win32/system_error_text.h"
#include "platform/win32/wide_text.h"

namespace tavimora::win32 {

std::vector<KeptCapture> RegistryRampKeeper::Load() {
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Utf8ToWide(key_path_).c_str(), 0, KEY_QUERY_VALUE,
                    key.Receive()) != ERROR_SUCCESS) {
    return {};
  }
  std::string data(kMaxKeptCapturesSize, '\0');
  DWORD type = REG_NONE;
  DWORD size = static_cast<DWORD>(data.size());
  if (RegQueryValueExW(key.get(), Utf8ToWide(kValueName).c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS ||
      type != REG_BINARY) {
    return {};
  }
  data.resize(size);
  return DecodeKeptCaptures(data);
}

void RegistryRampKeeper::Save(const std::vector<KeptCapture>& captures) {
  const std::string data = EncodeKeptCaptures(captures);
  RegistryKey key;
  LSTATUS status =
      RegCreateKeyExW(HKEY_CURRENT_USER, Utf8ToWide(key_path_).c_str(), 0, nullptr,
                      REG_OPTION_VOLATILE, KEY_SET_VALUE, nullptr, key.Receive(), nullptr);
  if (status == ERROR_SUCCESS) {
    status =
        RegSetValueExW(key.get(), Utf8ToWide(kValueName).c_str(), 0, REG_BINARY,
                       reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
  }
  if (status != ERROR_SUCCESS) {
    debug_.Write("Could not keep the captured gamma ramps in " + CurrentUserKeyName(key_path_) +
                 ": " + SystemErrorText(static_cast<unsigned long>(status)));
  }
}

}  // namespace tavimora::win32
