#pragma once

#include <functional>

#include "platform/win32/mutex_instance_guard.h"
#include "platform/win32/win32_window.h"

namespace tavimora::win32 {

// What others ask of the main window, the window with the title that `guard` answers for: a
// later start's request for the full panel and its request lines (WM_COPYDATA) go to the guard; a
// request to close the window (an uninstaller's WM_CLOSE, the task list's "end task") and the end
// of the user's session call `quit`, which ends the program as its exit command does. Every other
// message, and every message of the other windows, goes on to the window's own handling.
MessageHook MainWindowMessages(MutexInstanceGuard& guard, std::function<void()> quit);

}  // namespace tavimora::win32
