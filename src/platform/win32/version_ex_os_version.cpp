#include "platform/win32/version_ex_os_version.h"

#include <windows.h>

namespace tavimora::win32 {

OsVersionNumbers VersionExOsVersion::Query() {
  // GetVersionExA on purpose: unlike the version helpers it answers what the manifest lets
  // the process see, which is the number the reports carry.
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  OsVersionNumbers numbers;
  if (!GetVersionExA(&info)) return numbers;
  numbers.major = static_cast<int>(info.dwMajorVersion);
  numbers.minor = static_cast<int>(info.dwMinorVersion);
  return numbers;
}

}  // namespace tavimora::win32
