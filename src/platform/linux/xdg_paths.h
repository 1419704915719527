#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

namespace tavimora::linux_platform {

// $XDG_CONFIG_HOME, or ~/.config when it is unset or not absolute.
std::filesystem::path ConfigHome();

// $XDG_CACHE_HOME, or ~/.cache when it is unset or not absolute.
std::filesystem::path CacheHome();

// $XDG_RUNTIME_DIR when it is set and absolute, otherwise nothing.
std::optional<std::filesystem::path> RuntimeDir();

// Creates `folder` and its missing parents with mode 0700; an existing folder is left as it
// is. Returns the error of the first step that failed.
std::error_code MakePrivateFolders(const std::filesystem::path& folder);

// Makes sure `folder` is a real directory (not a symlink) of the current user that nobody
// else may enter, creating it 0700 when missing (its parent must exist). A shared place like
// /tmp needs this: there anyone can create the folder first.
std::error_code MakeOwnedPrivateFolder(const std::filesystem::path& folder);

}  // namespace tavimora::linux_platform
