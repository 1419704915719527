#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace tavimora::linux_platform::testing_support {

// Watches a named pipe while a test reads it: a reader that waits for a writer is let go by
// opening and closing the writing end, so that the fault fails the test instead of hanging it.
// Fired() tells whether that was needed.
class PipeWaitBreaker {
 public:
  explicit PipeWaitBreaker(std::filesystem::path pipe)
      : thread_([this, pipe = std::move(pipe)](std::stop_token stop) {
          std::mutex mutex;
          std::unique_lock lock(mutex);
          std::condition_variable_any wake;
          for (;;) {
            wake.wait_for(lock, stop, std::chrono::seconds(2), [] { return false; });
            if (stop.stop_requested()) return;
            // Succeeds only while somebody holds the reading end open.
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
              fired_ = true;
              ::close(fd);
            }
          }
        }) {}

  bool Fired() const { return fired_; }

 private:
  std::atomic<bool> fired_{false};
  std::jthread thread_;
};

}  // namespace tavimora::linux_platform::testing_support
