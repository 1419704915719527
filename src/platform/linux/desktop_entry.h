#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavimora::linux_platform {

// The value of an Exec key that runs `program_path` with no arguments, quoted and escaped
// so that any path, with spaces, quotes, $ or % in it, comes back unchanged.
std::string ExecValueFor(std::string_view program_path);

// Why no desktop entry can start `program_path`, or nothing when one can: an entry is UTF-8
// text without control characters (line breaks and tabs have escapes), and desktops look for
// the program under its name before they turn %% into %, so a % in it is never found.
std::optional<std::string> WhyNoEntryCanStart(std::string_view program_path);

// The autostart desktop entry that starts `program_path` at login.
std::string AutostartEntryFor(std::string_view program_path);

}  // namespace tavimora::linux_platform
