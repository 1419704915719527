/*
 * Writes the failure and the system's text for its code to the debugger, only when `said` allows
 * it this time.
 */
#include "platform/win32/failure_report.h"

#include <string>

#include "platform/win32/debug_string_output.h"
#include "platform/win32/system_error_text.h"

namespace tavimora::win32 {

void ReportFailureOnce(SayOnce& said, std::string_view what, DWORD error) {
  if (!said.Now()) return;
  DebugStringOutput().Write(std::string(what) + " failed: " + SystemErrorText(error));
}

}  // namespace tavimora::win32
