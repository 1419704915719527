#include "platform/win32/thread_worker.h"

#include <windows.h>

#include <memory>
#include <utility>

#include "platform/win32/unique_handle.h"

namespace tavimora::win32 {
namespace {

// noexcept: an exception escaping a job ends the process, as it would from any other thread,
// instead of unwinding through the system's thread start.
DWORD WINAPI RunJob(void* parameter) noexcept {
  const std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(parameter));
  (*job)();
  return 0;
}

}  // namespace

void ThreadWorker::Start(std::function<void()> job) {
  auto owned = std::make_unique<std::function<void()>>(std::move(job));
  // The thread runs on its own: its handle is not needed.
  const KernelHandle thread(CreateThread(nullptr, 0, RunJob, owned.get(), 0, nullptr));
  if (!thread) return;  // no thread to be had: the job is skipped, as background work may be
  owned.release();      // the thread owns the job now
}

}  // namespace tavimora::win32
