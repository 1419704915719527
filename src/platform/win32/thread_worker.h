#pragma once

#include "platform/worker.h"

namespace tavimora::win32 {

// Each job on a thread of its own, whose handle nobody keeps: it ends with its job or the
// process.
class ThreadWorker : public Worker {
 public:
  void Start(std::function<void()> job) override;
};

}  // namespace tavimora::win32
