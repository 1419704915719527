#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/instance_guard.h"
#include "platform/linux/instance_folder.h"
#include "platform/linux/instance_lock.h"
#include "platform/linux/read_watch.h"

namespace tavimora::linux_platform {

class InstanceRequestListener;

// The instance guard of one user on this machine: a file lock in the user's private runtime
// folder marks the first instance, and a local socket beside it carries the show-panel
// request from a later start. TryBecomeFirst and SendShowPanel need no event loop; Listen
// needs the one `watch` serves, and its handler runs from there.
class LocalInstanceGuard : public InstanceGuard {
 public:
  // How long a second start waits for the first to answer before it ends all the same.
  static constexpr std::chrono::milliseconds kDefaultAnswerWait{5000};

  using Warn = std::function<void(const std::string& message)>;

  // The folder of InstanceFolder(), warnings to stderr.
  LocalInstanceGuard(const InstanceIdentity& identity, WatchReadable watch);
  LocalInstanceGuard(std::filesystem::path folder, const InstanceIdentity& identity,
                     std::chrono::milliseconds answer_wait, Warn warn, WatchReadable watch);
  ~LocalInstanceGuard() override;

  bool TryBecomeFirst() override;
  void SendShowPanel() override;
  void Listen(std::function<void()> on_show_panel) override;

  const InstancePaths& Paths() const { return paths_; }

 private:
  std::filesystem::path folder_;
  InstancePaths paths_;
  std::uint32_t show_panel_message_;
  std::chrono::milliseconds answer_wait_;
  Warn warn_;
  WatchReadable watch_;
  InstanceLock lock_;
  bool first_ = false;
  std::unique_ptr<InstanceRequestListener> listener_;
};

}  // namespace tavimora::linux_platform
