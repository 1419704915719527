#pragma once

#include <signal.h>

#include <functional>
#include <memory>

#include "platform/linux/read_watch.h"
#include "platform/linux/unique_fd.h"

namespace tavimora::linux_platform {

// Turns SIGTERM, SIGINT and SIGHUP into a call of `on_quit` from the event loop, so that
// ending the program by a signal takes the same path as its exit command, in ordinary code.
// The handler itself only writes a byte to a socket pair; a watch on the other end makes the
// call. One bridge at a time per process. Destroying it puts the previous handling of the
// signals back.
class QuitSignalBridge {
 public:
  // Throws std::system_error when the socket pair or the handlers cannot be set up, or
  // std::logic_error when another bridge is in place.
  QuitSignalBridge(const WatchReadable& watch, std::function<void()> on_quit);
  ~QuitSignalBridge();
  QuitSignalBridge(const QuitSignalBridge&) = delete;
  QuitSignalBridge& operator=(const QuitSignalBridge&) = delete;

 private:
  void DrainAndQuit();

  std::function<void()> on_quit_;
  UniqueFd read_end_;
  UniqueFd write_end_;
  std::unique_ptr<ReadWatch> watch_;
  struct sigaction previous_[3] = {};
};

}  // namespace tavimora::linux_platform
