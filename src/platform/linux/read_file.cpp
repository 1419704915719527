#include "platform/linux/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/unique_fd.h"

namespace tavimora::linux_platform {
namespace {

std::error_code LastError() {
  return {errno, std::generic_category()};
}

// Opening a pipe for reading waits for a writer; without blocking it returns at once, and the
// type check below turns it away.
std::error_code OpenRegularFile(const std::filesystem::path& path, UniqueFd& fd) {
  fd.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  // A socket, or a device without a driver, cannot be opened at all.
  if (!fd) return errno == ENXIO ? std::make_error_code(std::errc::not_supported) : LastError();
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) return LastError();
  if (S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (!S_ISREG(info.st_mode)) return std::make_error_code(std::errc::not_supported);
  return {};
}

}  // namespace

std::error_code ReadWholeFile(const std::filesystem::path& path, std::size_t limit,
                              std::string& contents) {
  contents.clear();
  UniqueFd fd;
  if (const std::error_code error = OpenRegularFile(path, fd)) return error;
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (got == 0) return {};
    if (contents.size() + static_cast<std::size_t>(got) > limit) {
      return std::make_error_code(std::errc::file_too_large);
    }
    contents.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace tavimora::linux_platform
