#include "platform/win32/shell_browser.h"

#include <windows.h>
// after windows.h, whose types they use
#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <string>

#include "platform/win32/wide_text.h"

namespace tavimora::win32 {
namespace {

// Browsers escape spaces and quotes in an address themselves; doing it first keeps the address
// one argument in the browser's command line, whatever its registration looks like.
std::wstring ShellAddress(std::string_view address) {
  std::string escaped;
  for (const char c : address) {
    if (c == ' ') {
      escaped += "%20";
    } else if (c == '"') {
      escaped += "%22";
    } else {
      escaped += c;
    }
  }
  return Utf8ToWide(escaped);
}

// Asks the shell how it reads the text, since the shell is what acts on it.
bool IsAbsoluteWebAddress(const std::wstring& address) {
  PARSEDURLW parsed{};
  parsed.cbSize = sizeof parsed;
  if (FAILED(ParseURLW(address.c_str(), &parsed))) return false;
  const bool web = parsed.nScheme == URL_SCHEME_HTTP || parsed.nScheme == URL_SCHEME_HTTPS;
  return web && std::wstring_view(parsed.pszSuffix, parsed.cchSuffix).substr(0, 2) == L"//";
}

}  // namespace

bool OpenInBrowser(std::string_view address) {
  const std::wstring shell_address = ShellAddress(address);
  if (!IsAbsoluteWebAddress(shell_address)) return false;
  // Some URL handlers are COM objects; the shell expects its caller's thread to be ready.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", shell_address.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED));
  if (SUCCEEDED(com)) CoUninitialize();
  return result > 32;
}

}  // namespace tavimora::win32
