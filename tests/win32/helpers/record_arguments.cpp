// Stands in for the browser in the shell tests: writes the arguments after the first, one a
// line in UTF-8, into the file named by the first. The file appears complete or not at all.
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
  const std::filesystem::path record(arguments[1]);
  const std::filesystem::path part = record.wstring() + L".part";
  {
    std::ofstream output(part, std::ios::binary);
    for (int i = 2; i < count; ++i) output << tavimora::win32::WideToUtf8(arguments[i]) << '\n';
    if (!output) return 1;
  }
  std::error_code error;
  std::filesystem::rename(part, record, error);
  return error ? 1 : 0;
}
