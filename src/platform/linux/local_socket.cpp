#include "platform/linux/local_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace tavimora::linux_platform {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// False when the path does not fit into a socket address.
bool FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  if (text.empty() || text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

UniqueFd NewStreamSocket() {
  return UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

}  // namespace

int MillisecondsUntil(Deadline deadline) {
  using namespace std::chrono;
  const auto left = ceil<milliseconds>(deadline - steady_clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

UniqueFd ListenOnLocalSocket(const std::filesystem::path& path, std::error_code& error) {
  error.clear();
  sockaddr_un address;
  if (!FillAddress(path, address)) {
    error = std::make_error_code(std::errc::filename_too_long);
    return {};
  }
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    error = LastError();
    return {};
  }
  UniqueFd fd = NewStreamSocket();
  if (!fd) {
    error = LastError();
    return {};
  }
  // The private folder already keeps others out; the mode says the same on the socket itself,
  // in case the folder is ever shared.
  if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(path.c_str(), 0600) != 0 || ::listen(fd.Get(), 16) != 0) {
    error = LastError();
    ::unlink(path.c_str());
    return {};
  }
  return fd;
}

bool PeerIsCurrentUser(int connected_fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(connected_fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
  return size == sizeof peer && peer.uid == ::geteuid();
}

UniqueFd AcceptFromCurrentUser(int listening_fd) {
  for (;;) {
    UniqueFd fd(::accept4(listening_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!fd) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return {};  // nothing pending, or nothing we could do about it now
    }
    if (PeerIsCurrentUser(fd.Get())) return fd;
  }
}

UniqueFd ConnectToLocalSocket(const std::filesystem::path& path, Deadline deadline,
                              bool* backlog_full) {
  if (backlog_full != nullptr) *backlog_full = false;
  sockaddr_un address;
  if (!FillAddress(path, address)) return {};
  for (;;) {
    UniqueFd fd = NewStreamSocket();
    if (!fd) return {};
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      return fd;
    }
    // A local socket refuses a non-blocking connect with EAGAIN while the listener's backlog
    // is full; it has no way to wait for room, so try again a little later.
    if (errno != EAGAIN && errno != EINTR) return {};
    if (MillisecondsUntil(deadline) == 0) {
      if (backlog_full != nullptr) *backlog_full = errno == EAGAIN;
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace tavimora::linux_platform
