/*
 * Turns an error code into the system's message text, trimmed of trailing line ends and spaces,
 * with the code appended. If FormatMessageW fails, length is 0 and buffer stays null, so the
 * result is "Unknown error (code)".
 */
#include "platform/win32/system_error_text.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace tavimora::win32 {

std::string SystemErrorText(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // Building from length rather than searching for a terminator keeps exactly the characters
  // FormatMessageW wrote.
  std::wstring text(buffer != nullptr ? buffer : L"", length);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  if (text.empty()) text = L"Unknown error";
  return WideToUtf8(text) + " (" + std::to_string(code) + ")";
}

}  // namespace tavimora::win32
