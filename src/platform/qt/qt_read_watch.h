#pragma once

#include <functional>
#include <memory>

#include "platform/linux/read_watch.h"

namespace tavimora::qt {

// Qt's event loop serving the POSIX services' waits: a socket notifier per watch.
// Needs a Qt application for as long as the watch lives.
std::unique_ptr<linux_platform::ReadWatch> WatchReadable(int fd, std::function<void()> on_readable);

}  // namespace tavimora::qt
