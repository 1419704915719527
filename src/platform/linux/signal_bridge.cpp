/*
 * Installs handlers for SIGTERM, SIGINT and SIGHUP that only write one byte to the non-blocking
 * write end of a socket pair, whose read end the event loop watches; the watch drains the waiting
 * bytes and calls on_quit_. The handler reaches the write end through a process-wide atomic, which
 * a compare-exchange claims so that a second bridge throws. The atomic is cleared again when setup
 * fails or the bridge is destroyed, and the saved previous actions are put back.
 */
#include "platform/linux/signal_bridge.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace tavimora::linux_platform {
namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler may read nothing but this: a lock-free atomic is safe in a signal handler.
std::atomic<int> signal_write_fd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// errno is saved and restored because the signal may arrive between a failing call in ordinary
// code and that code's check of errno.
extern "C" void NoteQuitSignal(int) {
  const int saved_errno = errno;
  const char byte = 1;
  // Non-blocking: if bytes are already waiting, one more changes nothing.
  [[maybe_unused]] const ssize_t ignored = ::write(signal_write_fd.load(), &byte, 1);
  errno = saved_errno;
}

[[noreturn]] void ThrowLastError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

QuitSignalBridge::QuitSignalBridge(const WatchReadable& watch, std::function<void()> on_quit)
    : on_quit_(std::move(on_quit)) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
    ThrowLastError("cannot create the socket pair for quit signals");
  }
  read_end_.Reset(ends[0]);
  write_end_.Reset(ends[1]);
  watch_ = watch(read_end_.Get(), [this] { DrainAndQuit(); });
  int expected = -1;
  // Claimed only after the watch exists; a second bridge finds a value other than -1 and throws,
  // and the first bridge's descriptor stays in place.
  if (!signal_write_fd.compare_exchange_strong(expected, write_end_.Get())) {
    throw std::logic_error("quit signals are already bridged in this process");
  }

  struct sigaction action {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets system calls interrupted by these signals resume instead of failing with
  // EINTR.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) {
    // previous_[i] keeps the action replaced for signal i; on failure only the signals before i,
    // counted down, get theirs back.
    if (::sigaction(kQuitSignals[i], &action, &previous_[i]) != 0) {
      const int error = errno;
      while (i-- > 0) ::sigaction(kQuitSignals[i], &previous_[i], nullptr);
      signal_write_fd.store(-1);
      throw std::system_error(error, std::generic_category(), "cannot handle quit signals");
    }
  }
}

QuitSignalBridge::~QuitSignalBridge() {
  for (std::size_t i = 0; i < std::size(kQuitSignals); ++i) {
    ::sigaction(kQuitSignals[i], &previous_[i], nullptr);
  }
  signal_write_fd.store(-1);
}

void QuitSignalBridge::DrainAndQuit() {
  // Reads until the non-blocking socket is empty, so several signals that arrived before the loop
  // ran give a single call of on_quit_.
  char bytes[64];
  while (::read(read_end_.Get(), bytes, sizeof bytes) > 0) {
  }
  on_quit_();
}

}  // namespace tavimora::linux_platform
