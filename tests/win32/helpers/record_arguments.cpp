// Stands in for the browser in the shell tests: writes the arguments after the first, one a
// line in UTF-8, into the file named by the first.
// record_arguments <output file> <arguments...>

#include <windows.h>
// after windows.h, whose types it uses
#include <shellapi.h>

#include <filesystem>
#include <fstream>

#include "platform/win32/wide_text.h"

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count < 2) return 1;
  std::ofstream output(std::filesystem::path(arguments[1]), std::ios::binary);
  for (int i = 2; i < count; ++i) output << tavimora::win32::WideToUtf8(arguments[i]) << '\n';
  return output ? 0 : 1;
}
