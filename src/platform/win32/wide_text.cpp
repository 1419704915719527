/*
 * Converts between UTF-8 and UTF-16, and from UTF-8 to the ANSI code page. Each conversion makes
 * two calls: the first with no buffer returns the needed length, and the second fills a string of
 * exactly that size. Empty input returns early, because a zero length would make the call fail.
 */
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <algorithm>

namespace tavimora::win32 {
namespace {

std::string WideToCodePage(UINT code_page, std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(code_page, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(code_page, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::wstring Utf8ToWide(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string WideToUtf8(std::wstring_view text) {
  return WideToCodePage(CP_UTF8, text);
}

std::string Utf8ToAnsi(std::string_view text) {
  // For example, "cafe" is returned as it is, while "café" is first widened to four UTF-16 units
  // and then narrowed with CP_ACP.
  if (IsAscii(text)) return std::string(text);  // the same bytes in every ANSI code page
  return WideToCodePage(CP_ACP, Utf8ToWide(text));
}

}  // namespace tavimora::win32
