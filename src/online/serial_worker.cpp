/*
 * Queues jobs on a shared Line and drains it with one RunAll at a time on the underlying worker.
 */
#include "online/serial_worker.h"

#include <utility>

namespace tavimora {

SerialWorker::SerialWorker(Worker& worker) : worker_(worker), line_(std::make_shared<Line>()) {}

void SerialWorker::Start(std::function<void()> job) {
  {
    std::lock_guard lock(line_->mutex);
    line_->jobs.push_back(std::move(job));
    // A RunAll is already draining the line and will take this job.
    if (line_->running) return;
    line_->running = true;
  }
  worker_.Start([line = line_] { RunAll(*line); });
}

void SerialWorker::RunAll(Line& line) {
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard lock(line.mutex);
      if (line.jobs.empty()) {
        // Cleared under the lock that found the line empty, so a later Start schedules a new
        // RunAll and no job is stranded.
        line.running = false;
        return;
      }
      job = std::move(line.jobs.front());
      line.jobs.pop_front();
    }
    try {
      job();
    } catch (...) {
      // A job's failure is its own; the jobs behind it still run.
    }
  }
}

}  // namespace tavimora
