#pragma once

#include "platform/debug_output.h"

namespace tavimora::win32 {

// Each line goes to the debugger with OutputDebugStringA, as it is, without a line end; a
// debugger or a viewer of debug output shows one call per line. The text is turned from
// UTF-8 into the ANSI code page in which such viewers read it.
class DebugStringOutput : public DebugOutput {
 public:
  void Write(std::string_view line) override;
};

}  // namespace tavimora::win32
