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
  // The user turned the switch on: the entry, and marked on in the system's own start-up
  // list too, where the user may have turned it off before. Only the user's own choice marks
  // it: the entry added by default leaves that list as the user left it.
  std::string AddRunEntryForUser();
  void RemoveRunEntry();
  // Whether the user turned the program off in the system's own start-up list, so that the
  // entry is there but the system does not start the program.
  bool TurnedOffInSystemList();

 private:
  std::string Add(bool mark_on);

  Autostart& autostart_;
  DebugOutput& debug_;
};

}  // namespace tavimora
