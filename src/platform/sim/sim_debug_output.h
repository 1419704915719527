#pragma once

#include <string>
#include <vector>

#include "platform/debug_output.h"

namespace tavimora::sim {

// Keeps every line for the test to read.
class SimDebugOutput : public DebugOutput {
 public:
  void Write(std::string_view line) override { lines.emplace_back(line); }

  std::vector<std::string> lines;
};

}  // namespace tavimora::sim
