#include "platform/win32/console_output.h"

#include <string>

#include "platform/win32/wide_text.h"

namespace tavimora::win32 {
namespace {

bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// The parent's console, attached at the first need; null when the parent has none.
HANDLE ParentConsole() {
  static const HANDLE console = [] {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return HANDLE{nullptr};
    const HANDLE output =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    return Usable(output) ? output : HANDLE{nullptr};
  }();
  return console;
}

}  // namespace

void WriteToStandardStream(DWORD which, std::string_view text) {
  if (text.empty()) return;
  HANDLE handle = GetStdHandle(which);
  if (!Usable(handle)) handle = ParentConsole();
  if (!Usable(handle)) return;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = Utf8ToWide(text);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  // A file or a pipe: the bytes as they are, which a script reads as UTF-8.
  std::string_view rest = text;
  while (!rest.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) ||
        written == 0) {
      return;
    }
    rest.remove_prefix(written);
  }
}

}  // namespace tavimora::win32
