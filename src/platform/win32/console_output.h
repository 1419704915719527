#pragma once

#include <windows.h>

#include <string_view>

namespace tavimora::win32 {

// Writes UTF-8 `text` to standard output or standard error (STD_OUTPUT_HANDLE or
// STD_ERROR_HANDLE) of a windowed program: to the file or pipe it was given, or else to the
// console of the program that started it (AttachConsole(ATTACH_PARENT_PROCESS)), in the
// console's own UTF-16 so that any text shows as written. Nothing when there is neither.
void WriteToStandardStream(DWORD which, std::string_view text);

}  // namespace tavimora::win32
