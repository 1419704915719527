// Ends with the Windows version that the system reports to the program, as major * 100 +
// minor. It carries the program's manifest, which is what the system's answer depends on.

#include "platform/win32/version_ex_os_version.h"

int main() {
  const auto version = tavimora::win32::VersionExOsVersion().Query();
  return version.major * 100 + version.minor;
}
