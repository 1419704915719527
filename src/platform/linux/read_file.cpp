#include "platform/linux/read_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tavimora::linux_platform {

std::error_code ReadWholeFile(const std::filesystem::path& path, std::size_t limit,
                              std::string& contents) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {errno, std::generic_category()};
  contents.clear();
  std::error_code error;
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = {errno, std::generic_category()};
      break;
    }
    if (got == 0) break;
    if (contents.size() + static_cast<std::size_t>(got) > limit) {
      error = std::make_error_code(std::errc::file_too_large);
      break;
    }
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return error;
}

}  // namespace tavimora::linux_platform
