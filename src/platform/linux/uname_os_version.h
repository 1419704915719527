#pragma once

#include "platform/os_version.h"

namespace tavimora::linux_platform {

// The kernel's major and minor release numbers, marked as not being a Windows version.
class UnameOsVersion : public OsVersion {
 public:
  OsVersionNumbers Query() override;
};

// "6.1.0-18-amd64" gives 6 and 1; what cannot be read stays zero.
OsVersionNumbers ParseKernelRelease(const char* release);

}  // namespace tavimora::linux_platform
