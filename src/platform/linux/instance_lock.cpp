/*
 * Opens the lock file without following a final symlink or blocking, then tries an exclusive flock
 * without waiting, retrying on EINTR; only success keeps the descriptor in fd_.
 */
#include "platform/linux/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace tavimora::linux_platform {

InstanceLock::Outcome InstanceLock::TryAcquire(const std::filesystem::path& file, bool create) {
  fd_.Reset();
  error_.clear();
  // Without blocking: a pipe put in the lock's place must not stop the start.
  const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0);
  UniqueFd fd(::open(file.c_str(), flags, 0600));
  if (!fd) {
    error_ = {errno, std::generic_category()};
    return Outcome::kFailed;
  }
  int result;
  do {
    result = ::flock(fd.Get(), LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Another open file holds the lock: error_ stays clear, since this is no failure.
    if (errno == EWOULDBLOCK) return Outcome::kHeldElsewhere;
    error_ = {errno, std::generic_category()};
    return Outcome::kFailed;
  }
  fd_ = std::move(fd);
  return Outcome::kAcquired;
}

}  // namespace tavimora::linux_platform
