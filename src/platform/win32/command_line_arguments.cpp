/*
 * Returns the process's arguments as UTF-8, split by the system's own reading of the command line.
 */
#include "platform/win32/command_line_arguments.h"

#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shellapi.h>

#include "platform/win32/wide_text.h"

namespace tavimora::win32 {

std::vector<std::string> CommandLineArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return arguments;
  // Index 0 is the program's name and is skipped.
  for (int i = 1; i < count; ++i) arguments.push_back(WideToUtf8(words[i]));
  LocalFree(words);
  return arguments;
}

}  // namespace tavimora::win32
