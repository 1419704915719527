#pragma once

#include <unistd.h>

#include "platform/linux/unique_handle.h"

namespace tavimora::linux_platform {

// A file descriptor, closed when it goes away; -1 holds nothing.
struct FileDescriptor {
  using Handle = int;
  static constexpr Handle kNone = -1;
  static void Free(Handle fd) { ::close(fd); }
};
using UniqueFd = UniqueHandle<FileDescriptor>;

}  // namespace tavimora::linux_platform
