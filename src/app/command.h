#pragma once

namespace tavimora {

// What a start of the program is asked to do: its command line, and the request a later start
// hands to the running instance.
enum class CommandKind {
  kShowPanel,  // no option: start, or bring the running instance's full panel forward
  kLevel,      // --level N
  kOn,         // --on
  kOff,        // --off
  kToggle,     // --toggle
  kStatus,     // --status
  kHelp,       // --help
  kVersion,    // --version
};

struct Command {
  CommandKind kind = CommandKind::kShowPanel;
  int level = 0;  // for kLevel, 0 to 100

  bool operator==(const Command&) const = default;
};

}  // namespace tavimora
