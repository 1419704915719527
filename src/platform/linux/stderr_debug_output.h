#pragma once

#include "platform/debug_output.h"

namespace tavimora::linux_platform {

// Each line goes to stderr with its line end in a single write, so that lines written by
// two threads at once never mix.
class StderrDebugOutput : public DebugOutput {
 public:
  void Write(std::string_view line) override;
};

}  // namespace tavimora::linux_platform
