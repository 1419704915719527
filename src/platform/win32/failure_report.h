#pragma once

#include <windows.h>

#include <string_view>

#include "platform/say_once.h"

namespace tavimora::win32 {

// Tells the debug output that `what` failed, with the system's reason for `error`: "Adding
// the tray icon failed (Shell_NotifyIconW): Access is denied. (5)". Only once for `said`, the
// caller's own for that `what` (one per run, for a call that fails on every try and would fill
// the output). The default error is the calling thread's last one, read before anything else.
void ReportFailureOnce(SayOnce& said, std::string_view what, DWORD error = GetLastError());

}  // namespace tavimora::win32
