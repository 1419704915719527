#include "platform/linux/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/linux/link_target.h"

namespace tavimora::linux_platform {
namespace {

std::error_code LastError() {
  return {errno, std::generic_category()};
}

std::error_code WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// The rename is only durable once the folder's entry has reached the disk as well.
std::error_code SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  std::error_code error;
  if (::fsync(fd) != 0) error = LastError();
  ::close(fd);
  return error;
}

std::error_code WriteTemporary(int fd, std::string_view contents, mode_t mode,
                               Durability durability) {
  if (::fchmod(fd, mode) != 0) return LastError();
  if (auto error = WriteAll(fd, contents)) return error;
  if (durability == Durability::kSurvivesPowerLoss && ::fsync(fd) != 0) return LastError();
  return {};
}

}  // namespace

std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                                    mode_t mode, Durability durability) {
  // A link stays a link (a dotfile manager's, say): the file it leads to is the one replaced,
  // with the temporary file beside it, since a rename cannot cross file systems.
  std::filesystem::path file;
  if (const std::error_code error = FinalLinkTarget(path, file)) return error;
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::string temporary = file.string() + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return LastError();

  std::error_code error = WriteTemporary(fd, contents, mode, durability);
  // close() reports the write errors of some file systems that write() did not.
  if (::close(fd) != 0 && !error) error = LastError();
  if (!error && ::rename(temporary.c_str(), file.c_str()) != 0) error = LastError();
  if (error) {
    ::unlink(temporary.c_str());
    return error;
  }
  if (durability == Durability::kSessionOnly) return {};
  return SyncFolder(folder);
}

std::string_view AdviceFor(std::error_code error) {
  if (error == std::errc::no_space_on_device || error == std::errc::file_too_large ||
      error == std::error_code(EDQUOT, std::generic_category())) {
    return "Free some space and try again.";
  }
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
      error == std::errc::read_only_file_system) {
    return "Make sure the folder can be written to and try again.";
  }
  return "Check the folder and the disk, then try again.";
}

}  // namespace tavimora::linux_platform
