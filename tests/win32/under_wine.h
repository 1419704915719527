#pragma once

#include <windows.h>

namespace tavimora::win32::testing_support {

// Wine answers some calls differently from Windows (a display behind an X server); tests
// that state both ask which one they run on.
inline bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

}  // namespace tavimora::win32::testing_support
