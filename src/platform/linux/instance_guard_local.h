#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/debug_output.h"
#include "platform/instance_guard.h"
#include "platform/linux/instance_folder.h"
#include "platform/linux/instance_lock.h"
#include "platform/linux/read_watch.h"

namespace tavimora::linux_platform {

class InstanceRequestListener;

// The instance guard of one user on this machine: a file lock in the user's private runtime
// folder marks the first instance, and a local socket beside it carries the show-panel
// request lines of a later start. A folder that cannot be used (a symlink, another user's, not
// writable) gives way to the next one; when none can be used, the start ends rather than run
// unchecked beside another copy. TryBecomeFirst and SendRequest need no event loop; Listen
// needs the one `watch` serves, and its handler runs from there.
class LocalInstanceGuard : public InstanceGuard {
 public:
  // How long a second start waits for the first to answer before it ends all the same.
  static constexpr std::chrono::milliseconds kDefaultAnswerWait{5000};

  using Warn = std::function<void(const std::string& message)>;

  // InstanceFolders(); warnings to `debug`, which must outlive the guard.
  LocalInstanceGuard(const InstanceIdentity& identity, DebugOutput& debug, WatchReadable watch);
  // `folders` in the order of preference; the lock of a later one is looked at even while an
  // earlier one works, since another copy may have fallen back to it.
  LocalInstanceGuard(std::vector<std::filesystem::path> folders, const InstanceIdentity& identity,
                     std::chrono::milliseconds answer_wait, Warn warn, WatchReadable watch);
  ~LocalInstanceGuard() override;

  bool TryBecomeFirst() override;
  RequestReply SendRequest(std::string_view line) override;
  void Listen(std::function<std::string(std::string_view line)> on_request) override;

  // The lock and the socket of the first instance once TryBecomeFirst has found it, those of
  // the preferred folder before.
  const InstancePaths& Paths() const { return (chosen_ ? *chosen_ : places_.front()).paths; }

 private:
  struct Place {
    std::filesystem::path folder;
    InstancePaths paths;
    InstanceLock lock;
  };

  std::error_code TakeLockIn(Place& place);
  bool HeldElsewhereAfter(const Place& chosen);
  void ReleaseAll();

  std::vector<Place> places_;
  Place* chosen_ = nullptr;  // where this instance holds the lock, or the first one does
  std::chrono::milliseconds answer_wait_;
  Warn warn_;
  WatchReadable watch_;
  bool first_ = false;
  std::unique_ptr<InstanceRequestListener> listener_;
};

}  // namespace tavimora::linux_platform
