#pragma once

#include <string_view>

namespace tavimora {

// Diagnostic lines for a developer: one line per call, no prefix and no level.
class DebugOutput {
 public:
  virtual ~DebugOutput() = default;
  virtual void Write(std::string_view line) = 0;
};

}  // namespace tavimora
