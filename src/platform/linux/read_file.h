#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

namespace tavimora::linux_platform {

// Reads the whole file into `contents`. A file longer than `limit` bytes is refused with
// std::errc::file_too_large instead of being read into memory: the files this program keeps
// are small, and a huge one is not one of them. A folder is refused with
// std::errc::is_a_directory, and anything else that is not a regular file (a pipe, a device,
// a socket) with std::errc::not_supported, without waiting for a writer that may never come.
std::error_code ReadWholeFile(const std::filesystem::path& path, std::size_t limit,
                              std::string& contents);

}  // namespace tavimora::linux_platform
