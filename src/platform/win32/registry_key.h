#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/win32/unique_handle.h"

namespace tavimora::win32 {

// An open registry key that closes itself.
using RegistryKey = KeyHandle;

// The name by which a person finds a key of the current user in the registry editor.
inline std::string CurrentUserKeyName(std::string_view path) {
  return "HKEY_CURRENT_USER\\" + std::string(path);
}

}  // namespace tavimora::win32
