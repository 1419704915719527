#pragma once

#include <filesystem>
#include <system_error>

namespace tavimora::linux_platform {

// The longest chain of symbolic links followed, as the kernel's own limit for a path.
inline constexpr int kMaxLinksFollowed = 40;

// Where a file written at `path` really lives: `path` itself unless it is a symbolic link,
// else the end of its chain of links (a relative link read from the folder that holds it).
// The end need not exist: a link to a file not yet made names the file to make. A chain
// longer than kMaxLinksFollowed, or a loop, fails with too_many_symbolic_link_levels.
std::error_code FinalLinkTarget(const std::filesystem::path& path, std::filesystem::path& target);

}  // namespace tavimora::linux_platform
