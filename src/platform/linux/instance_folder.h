#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace tavimora::linux_platform {

// Where the instance lock and the request socket of this user live: $XDG_RUNTIME_DIR/tavimora,
// or /tmp/tavimora-<uid> when there is no runtime folder. The folder is not created here.
std::filesystem::path InstanceFolder();

// Where the lock and the socket go when InstanceFolder() cannot be used: $XDG_CACHE_HOME/
// tavimora, which only this user can reach whatever happens in /tmp or the runtime folder.
std::filesystem::path FallbackInstanceFolder();

// Both, in the order of preference: the lock and the kept capture go to the first that works.
std::vector<std::filesystem::path> InstanceFolders();

struct InstancePaths {
  std::filesystem::path lock_file;
  std::filesystem::path socket;
};

// The lock file and the socket named after the instance name, inside `folder`.
InstancePaths InstancePathsIn(const std::filesystem::path& folder, std::string_view name);

}  // namespace tavimora::linux_platform
