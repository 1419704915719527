#pragma once

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/linux/read_watch.h"

namespace tavimora::linux_platform::testing_support {

// The smallest event loop that serves the POSIX services' watches: poll() on this thread.
// Watches may come, go and be disabled from within a call, as they do in the program.
class PollLoop {
 public:
  WatchReadable Watcher() {
    return [this](int fd, std::function<void()> on_readable) -> std::unique_ptr<ReadWatch> {
      const int id = next_id_++;
      watches_[id] = {fd, std::move(on_readable), true};
      return std::make_unique<Watch>(*this, id);
    };
  }

  // Serves what is ready within `wait` (zero: only what is ready now).
  void RunOnce(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) {
    std::vector<int> ids;
    std::vector<pollfd> fds;
    for (const auto& [id, entry] : watches_) {
      if (!entry.enabled) continue;
      ids.push_back(id);
      fds.push_back({entry.fd, POLLIN, 0});
    }
    if (::poll(fds.data(), fds.size(), static_cast<int>(wait.count())) <= 0) return;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      // An earlier call may have ended or disabled this watch.
      const auto found = watches_.find(ids[i]);
      if (found == watches_.end() || !found->second.enabled) continue;
      const auto call = found->second.on_readable;
      call();
    }
  }

  // Runs until `done` says so; false if it did not within a generous bound, which only keeps
  // a broken test from hanging.
  bool RunUntil(const std::function<bool()>& done) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > bound) return false;
      RunOnce(std::chrono::milliseconds(50));
    }
    return true;
  }

 private:
  struct Entry {
    int fd;
    std::function<void()> on_readable;
    bool enabled;
  };
  class Watch : public ReadWatch {
   public:
    Watch(PollLoop& loop, int id) : loop_(loop), id_(id) {}
    ~Watch() override { loop_.watches_.erase(id_); }
    void SetEnabled(bool enabled) override { loop_.watches_.at(id_).enabled = enabled; }

   private:
    PollLoop& loop_;
    int id_;
  };

  std::map<int, Entry> watches_;
  int next_id_ = 0;
};

}  // namespace tavimora::linux_platform::testing_support
