#include "platform/win32/failure_report.h"

#include <mutex>
#include <set>
#include <string>

#include "platform/win32/debug_string_output.h"
#include "platform/win32/system_error_text.h"

namespace tavimora::win32 {

void ReportFailureOnce(std::string_view what, DWORD error) {
  static std::mutex guard;
  static std::set<std::string, std::less<>> reported;
  {
    const std::lock_guard lock(guard);
    if (!reported.emplace(what).second) return;
  }
  DebugStringOutput().Write(std::string(what) + " failed: " + SystemErrorText(error));
}

}  // namespace tavimora::win32
