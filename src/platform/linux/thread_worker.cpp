#include "platform/linux/thread_worker.h"

#include <system_error>
#include <thread>
#include <utility>

namespace tavimora::linux_platform {

void ThreadWorker::Start(std::function<void()> job) {
  try {
    std::thread(std::move(job)).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the job is skipped, as background work may be.
  }
}

}  // namespace tavimora::linux_platform
