#pragma once

#include "platform/os_version.h"

namespace tavimora::win32 {

// The Windows version that the system reports to this process. Without a supported-systems
// list in the manifest, Windows 8.1 and later report 6.2, and the reports rely on that.
class VersionExOsVersion : public OsVersion {
 public:
  OsVersionNumbers Query() override;
};

}  // namespace tavimora::win32
