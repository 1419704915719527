#pragma once

#include <string>

#include "platform/autostart.h"
#include "platform/debug_output.h"

namespace tavimora {

// The entry that starts the program at login.
class RunEntry {
 public:
  RunEntry(Autostart& autostart, DebugOutput& debug) : autostart_(autostart), debug_(debug) {}

  // A failure to write the entry is logged, and its reason returned for a caller that must
  // tell the user; empty when the entry was written or its place could not be opened.
  std::string AddRunEntry();
  void RemoveRunEntry();

 private:
  Autostart& autostart_;
  DebugOutput& debug_;
};

}  // namespace tavimora
