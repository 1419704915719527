#pragma once

#include "platform/process.h"

namespace tavimora::win32 {

// The interface thread's message loop, and the way out of the process from inside it.
class Win32Process : public Process {
 public:
  // Delivers the thread's messages (window input, timer ticks, tray presses, requests of later
  // starts) until WM_QUIT; its exit code.
  static int RunMessageLoop();

  // Ends the process at once with `status`, with the loop still running.
  [[noreturn]] void Exit(int status) override;
};

}  // namespace tavimora::win32
