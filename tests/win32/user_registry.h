#pragma once

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "win32/under_wine.h"

namespace tavimora::win32::testing_support {

// The Win32 tests write the current user's real settings, Run value and session key, as the
// program does. That is what they are for in a throwaway Wine prefix; on a Windows account
// of a person they run only when TAVIMORA_TESTS_MAY_CHANGE_REGISTRY=1 says so.
inline bool MayChangeUserRegistry() {
  wchar_t allowed[2] = {};
  return UnderWine() ||
         (GetEnvironmentVariableW(L"TAVIMORA_TESTS_MAY_CHANGE_REGISTRY", allowed, 2) == 1 &&
          allowed[0] == L'1');
}

#define TAVIMORA_SKIP_UNLESS_REGISTRY_MAY_CHANGE()                              \
  if (!::tavimora::win32::testing_support::MayChangeUserRegistry())             \
  GTEST_SKIP() << "changes the current user's registry: run under Wine or set " \
                  "TAVIMORA_TESTS_MAY_CHANGE_REGISTRY=1"

// A value of the current user's registry as it is stored; type REG_NONE and no data for a
// value or key that does not exist.
struct RawValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  bool exists = false;
};

inline RawValue ReadRaw(const std::wstring& key_path, const std::wstring& name) {
  RawValue value;
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, key_path.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                   &value.type, nullptr, &size) != ERROR_SUCCESS) {
    return value;
  }
  value.data.resize(size);
  value.exists =
      RegGetValueW(HKEY_CURRENT_USER, key_path.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                   &value.type, value.data.data(), &size) == ERROR_SUCCESS;
  value.data.resize(size);
  return value;
}

inline bool WriteRaw(const std::wstring& key_path, const std::wstring& name, DWORD type,
                     const void* data, std::size_t size) {
  return RegSetKeyValueW(HKEY_CURRENT_USER, key_path.c_str(), name.c_str(), type, data,
                         static_cast<DWORD>(size)) == ERROR_SUCCESS;
}

// The data of a REG_SZ holding `text`, its terminating zero included.
inline std::vector<BYTE> TextData(const std::wstring& text) {
  std::vector<BYTE> data((text.size() + 1) * sizeof(wchar_t));
  std::memcpy(data.data(), text.c_str(), data.size());
  return data;
}

inline bool KeyExists(const std::wstring& key_path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key_path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

inline void DeleteKeyTree(const std::wstring& key_path) {
  RegDeleteTreeW(HKEY_CURRENT_USER, key_path.c_str());
  RegDeleteKeyW(HKEY_CURRENT_USER, key_path.c_str());
}

}  // namespace tavimora::win32::testing_support
