#pragma once

#include <windows.h>

#include <string_view>

namespace tavimora::win32 {

// Tells the debug output that `what` failed, with the system's reason for `error`: "Adding
// the tray icon failed (Shell_NotifyIconW): Access is denied. (5)". Only the first failure of
// each `what` in a run is told, so that a call that fails on every try does not fill the
// output. The default error is the calling thread's last one, read before anything else.
void ReportFailureOnce(std::string_view what, DWORD error = GetLastError());

}  // namespace tavimora::win32
