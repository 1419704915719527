#pragma once

#include <functional>
#include <memory>

namespace tavimora::linux_platform {

// A wait for a file descriptor to have something to read, served by the program's event loop.
// The POSIX services (quit signals, instance requests) need one but not which toolkit runs the
// loop; the toolkit lends them a WatchReadable.
class ReadWatch {
 public:
  virtual ~ReadWatch() = default;
  // A disabled watch calls nothing. Safe from within the watch's own call, where destroying
  // the watch is not: a watch that is done is disabled and freed later.
  virtual void SetEnabled(bool enabled) = 0;
};

// Starts calling `on_readable` from the event loop's thread whenever `fd` has data or its end,
// until the watch is disabled or destroyed. `fd` must outlive the watch.
using WatchReadable =
    std::function<std::unique_ptr<ReadWatch>(int fd, std::function<void()> on_readable)>;

}  // namespace tavimora::linux_platform
