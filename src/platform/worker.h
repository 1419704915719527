#pragma once

#include <functional>

namespace tavimora {

// Runs a job away from the user-interface thread. Nobody waits for the job: it ends on its
// own or with the process.
class Worker {
 public:
  virtual ~Worker() = default;
  virtual void Start(std::function<void()> job) = 0;
};

}  // namespace tavimora
