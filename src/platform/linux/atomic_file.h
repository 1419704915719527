#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace tavimora::linux_platform {

// How long a file must last.
enum class Durability {
  kSurvivesPowerLoss,  // settings: on the disk before the call returns
  kSessionOnly,        // files in the session's runtime folder, a memory file system that
                       // goes with the session: waiting for a disk would only slow the start
};

// Replaces the file at `path` with `contents` so that a reader, a crash or a full disk sees
// either the old file or the new one, never a part of it: the contents go to a temporary
// file in the same folder, reach the disk (as `durability` asks), and are renamed over the old
// file. When `path` is a symbolic link (or a chain of them), the file at its end is replaced
// and the links stay; a link to a file not yet made makes it. Returns the error of the step
// that failed; no temporary file is left behind then.
std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                                    mode_t mode,
                                    Durability durability = Durability::kSurvivesPowerLoss);

// The advice that goes after a failed save's reason in a message for a person.
std::string_view AdviceFor(std::error_code error);

}  // namespace tavimora::linux_platform
