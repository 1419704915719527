/*
 * Builds the per-user folders that hold the instance lock and socket, and the paths inside them.
 */
#include "platform/linux/instance_folder.h"

#include <unistd.h>

#include <string>

#include "platform/linux/xdg_paths.h"

namespace tavimora::linux_platform {

std::filesystem::path InstanceFolder() {
  if (auto runtime = RuntimeDir()) return *runtime / "tavimora";
  // The uid keeps each user's folder apart in the shared /tmp.
  return std::filesystem::path("/tmp") / ("tavimora-" + std::to_string(getuid()));
}

std::filesystem::path FallbackInstanceFolder() {
  return CacheHome() / "tavimora";
}

std::vector<std::filesystem::path> InstanceFolders() {
  return {InstanceFolder(), FallbackInstanceFolder()};
}

InstancePaths InstancePathsIn(const std::filesystem::path& folder, std::string_view name) {
  const std::string base(name);
  // A name "main" gives main.lock and main.socket.
  return {folder / (base + ".lock"), folder / (base + ".socket")};
}

}  // namespace tavimora::linux_platform
