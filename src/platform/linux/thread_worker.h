#pragma once

#include "platform/worker.h"

namespace tavimora::linux_platform {

// Each job on a thread of its own, which nobody joins: it ends with its job or the process.
class ThreadWorker : public Worker {
 public:
  void Start(std::function<void()> job) override;
};

}  // namespace tavimora::linux_platform
