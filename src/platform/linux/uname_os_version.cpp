/*
 * Reads the kernel release string from uname and takes its first two dot-separated numbers as the
 * major and minor version; a failing uname or an unreadable start returns the numbers as
 * OsVersionNumbers starts them.
 */
#include "platform/linux/uname_os_version.h"

#include <sys/utsname.h>

#include <charconv>
#include <cstring>

namespace tavimora::linux_platform {

OsVersionNumbers ParseKernelRelease(const char* release) {
  OsVersionNumbers numbers;
  numbers.windows = false;
  const char* end = release + std::strlen(release);
  const auto major = std::from_chars(release, end, numbers.major);
  // "6" keeps major 6 and reads no minor; "6.1.0" reads 6, then from_chars stops the minor at the
  // second dot, giving 1.
  if (major.ec != std::errc() || major.ptr == end || *major.ptr != '.') return numbers;
  std::from_chars(major.ptr + 1, end, numbers.minor);
  return numbers;
}

OsVersionNumbers UnameOsVersion::Query() {
  utsname name{};
  if (uname(&name) != 0) {
    OsVersionNumbers unknown;
    unknown.windows = false;
    return unknown;
  }
  return ParseKernelRelease(name.release);
}

}  // namespace tavimora::linux_platform
