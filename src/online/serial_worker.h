#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/worker.h"

namespace tavimora {

// Runs jobs on another worker one at a time, in the order they were started; the caller never
// waits. A job started while others wait or run joins the end of the line. The line outlives
// this object until its last job has run.
class SerialWorker : public Worker {
 public:
  explicit SerialWorker(Worker& worker);
  void Start(std::function<void()> job) override;

 private:
  struct Line {
    std::mutex mutex;
    std::deque<std::function<void()>> jobs;
    bool running = false;  // a job of the worker is taking jobs off the line
  };
  static void RunAll(Line& line);

  Worker& worker_;
  std::shared_ptr<Line> line_;
};

}  // namespace tavimora
