#include "platform/linux/link_target.h"

#include <sys/stat.h>

#include <cerrno>

namespace tavimora::linux_platform {

std::error_code FinalLinkTarget(const std::filesystem::path& path, std::filesystem::path& target) {
  target = path;
  for (int followed = 0;; ++followed) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) {
      // Nothing there (yet): a new file goes here. Any other failure is the caller's to meet
      // when it opens the path.
      return {};
    }
    if (!S_ISLNK(info.st_mode)) return {};
    if (followed == kMaxLinksFollowed) {
      return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    }
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(target, error);
    if (error) return error;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
}

}  // namespace tavimora::linux_platform
