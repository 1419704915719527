#pragma once

#include "platform/autostart.h"
#include "platform/debug_output.h"

namespace tavimora {

// The entry that starts the program at login.
class RunEntry {
 public:
  RunEntry(Autostart& autostart, DebugOutput& debug) : autostart_(autostart), debug_(debug) {}

  void AddRunEntry();
  void RemoveRunEntry();

 private:
  Autostart& autostart_;
  DebugOutput& debug_;
};

}  // namespace tavimora
