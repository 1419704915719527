#pragma once

#include <optional>
#include <string>

namespace tavimora::linux_platform {

// Why no desktop can show the program, in one line for a person; nothing when one can, or
// when the toolkit is told to draw elsewhere (QT_QPA_PLATFORM) or a Wayland compositor may
// answer. Asked before the toolkit starts, which would otherwise abort the process.
std::optional<std::string> MissingDisplay();

}  // namespace tavimora::linux_platform
