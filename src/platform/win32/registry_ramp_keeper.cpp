/*
 * Stores, reads back and removes the encoded captured gamma ramps as a binary value under the
 * current user's registry. Load tries the current key first and then the key of earlier versions,
 * decoding the first binary value it finds. Save always writes to the current key, and Forget
 * removes both keys.
 */
#include "platform/win32/registry_ramp_keeper.h"

#include <optional>
#include <string>

#include "platform/win32/registry_key.h"
#include "platform/win32/system_error_text.h"
#include "platform/win32/wide_text.h"

namespace tavimora::win32 {
namespace {

// The value's bytes under `key_path`; nothing when there is no such binary value.
std::optional<std::string> ReadValue(const char* key_path) {
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Utf8ToWide(key_path).c_str(), 0, KEY_QUERY_VALUE,
                    key.Receive()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The buffer holds kMaxKeptCapturesSize bytes; a longer value makes the query fail and counts as
  // absent, as does a value of any type but REG_BINARY.
  std::string data(kMaxKeptCapturesSize, '\0');
  DWORD type = REG_NONE;
  DWORD size = static_cast<DWORD>(data.size());
  if (RegQueryValueExW(key.get(), Utf8ToWide(RegistryRampKeeper::kValueName).c_str(), nullptr,
                       &type, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS ||
      type != REG_BINARY) {
    return std::nullopt;
  }
  // The query replaced size with the number of bytes it actually read, so the buffer shrinks to
  // fit the value.
  data.resize(size);
  return data;
}

// Removes the key, which holds nothing but the value.
LSTATUS RemoveKey(const char* key_path) {
  return RegDeleteKeyW(HKEY_CURRENT_USER, Utf8ToWide(key_path).c_str());
}

}  // namespace

std::vector<KeptCapture> RegistryRampKeeper::Load() {
  for (const char* key_path : {kKeyPath, kEarlierKeyPath}) {
    // A value found under the current key hides the earlier one, even when it decodes to nothing.
    if (const auto data = ReadValue(key_path)) return DecodeKeptCaptures(*data);
  }
  return {};
}

void RegistryRampKeeper::Save(const std::vector<KeptCapture>& captures) {
  const std::string data = EncodeKeptCaptures(captures);
  RegistryKey key;
  LSTATUS status =
      RegCreateKeyExW(HKEY_CURRENT_USER, Utf8ToWide(kKeyPath).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, key.Receive(), nullptr);
  if (status == ERROR_SUCCESS) {
    status =
        RegSetValueExW(key.get(), Utf8ToWide(kValueName).c_str(), 0, REG_BINARY,
                       reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
  }
  if (status != ERROR_SUCCESS) {
    debug_.Write("Could not keep the captured gamma ramps in " + CurrentUserKeyName(kKeyPath) +
                 ": " + SystemErrorText(static_cast<unsigned long>(status)));
  }
}

void RegistryRampKeeper::Forget() {
  const LSTATUS status = RemoveKey(kKeyPath);
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
    debug_.Write("Could not remove the captured gamma ramps in " + CurrentUserKeyName(kKeyPath) +
                 ": " + SystemErrorText(static_cast<unsigned long>(status)));
  }
  // An earlier version's copy is of no use either now; the parent it made goes with it when
  // nothing else is in it.
  if (RemoveKey(kEarlierKeyPath) == ERROR_SUCCESS) {
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Tavimora");
  }
}

}  // namespace tavimora::win32
