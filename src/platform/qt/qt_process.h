#pragma once

#include "platform/process.h"

namespace tavimora::qt {

// Ends the process through the runtime's normal exit, with the event loop still running.
class QtProcess : public Process {
 public:
  [[noreturn]] void Exit(int status) override;
};

}  // namespace tavimora::qt
