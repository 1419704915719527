#include "platform/win32/win32_user_prompt.h"

#include <windows.h>

#include "platform/win32/shell_browser.h"
#include "platform/win32/wide_text.h"

namespace tavimora::win32 {

bool Win32UserPrompt::AskYesNo(const std::string& title, const std::string& text) {
  // No owner, Yes and No alone: the program's question as it has always looked.
  return MessageBoxW(nullptr, Utf8ToWide(text).c_str(), Utf8ToWide(title).c_str(), MB_YESNO) ==
         IDYES;
}

void Win32UserPrompt::OpenUrl(const std::string& url) {
  // The shell refuses anything but an absolute http(s) address; the program offers nothing
  // else, and a refused one is not worth a box of its own.
  OpenInBrowser(url);
}

}  // namespace tavimora::win32
