/*
 * Converts each UTF-8 line to the ANSI code page before OutputDebugStringA takes it.
 */
#include "platform/win32/debug_string_output.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace tavimora::win32 {

void DebugStringOutput::Write(std::string_view line) {
  OutputDebugStringA(Utf8ToAnsi(line).c_str());
}

}  // namespace tavimora::win32
