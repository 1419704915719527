#pragma once

#include <filesystem>
#include <system_error>

#include "platform/linux/unique_fd.h"

namespace tavimora::linux_platform {

// An exclusive lock on a file that lasts as long as this object, or as long as the process if
// the object is never destroyed. The system drops it when the process ends in any way, so a
// crashed instance never keeps the next one from starting.
class InstanceLock {
 public:
  enum class Outcome { kAcquired, kHeldElsewhere, kFailed };

  // Creates the file (0600) when missing and tries to lock it without waiting. The lock
  // belongs to this object's own open file, so a second object conflicts with the first even
  // in the same process. With `create` unset a missing file is a failure (ENOENT).
  Outcome TryAcquire(const std::filesystem::path& file, bool create = true);

  // Lets go of the lock, if it is held.
  void Release() { fd_.Reset(); }

  // Why the last TryAcquire failed.
  std::error_code Error() const { return error_; }

 private:
  UniqueFd fd_;
  std::error_code error_;
};

}  // namespace tavimora::linux_platform
