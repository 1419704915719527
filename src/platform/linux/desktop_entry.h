#pragma once

#include <string>
#include <string_view>

namespace tavimora::linux_platform {

// The value of an Exec key that runs `program_path` with no arguments, quoted and escaped
// so that any path, with spaces, quotes, $ or % in it, comes back unchanged.
std::string ExecValueFor(std::string_view program_path);

// The autostart desktop entry that starts `program_path` at login.
std::string AutostartEntryFor(std::string_view program_path);

}  // namespace tavimora::linux_platform
