#pragma once

namespace tavimora {

struct OsVersionNumbers {
  int major = 0;
  int minor = 0;
  bool windows = true;  // false: the numbers belong to another system, a Linux kernel say
};

// The operating system's version as reported to the program; zero when the query fails.
class OsVersion {
 public:
  virtual ~OsVersion() = default;
  virtual OsVersionNumbers Query() = 0;
};

}  // namespace tavimora
