// Writes each argument as one line through the Win32 debug output, for a test that reads them
// as a debugger: write_debug_lines <line>...

#include <windows.h>
// Needs the types of windows.h before it.
#include <shellapi.h>

#include "platform/win32/debug_string_output.h"
#include "platform/win32/wide_text.h"

int main() {
  // The arguments in UTF-16, since the lines may hold characters of any script.
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return 1;
  tavimora::win32::DebugStringOutput output;
  for (int i = 1; i < count; ++i) output.Write(tavimora::win32::WideToUtf8(arguments[i]));
  LocalFree(arguments);
  return 0;
}
