#include "platform/win32/message_box_error_display.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace tavimora::win32 {

void MessageBoxErrorDisplay::ShowError(const std::string& text) {
  // The main window stays on top of everything; the box must not open behind it.
  MessageBoxW(nullptr, Utf8ToWide(text).c_str(), L"Tavimora", MB_OK | MB_ICONERROR | MB_TOPMOST);
}

}  // namespace tavimora::win32
