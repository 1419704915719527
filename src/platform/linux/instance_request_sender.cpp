#include "platform/linux/instance_request_sender.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <optional>
#include <span>
#include <string>

#include "platform/linux/local_socket.h"

namespace tavimora::linux_platform {
namespace {

// Waits for `events` on `fd` until `deadline`; false on timeout, hang-up or error.
bool WaitFor(int fd, short events, Deadline deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, MillisecondsUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 && (entry.revents & events) != 0;
  }
}

bool SendAll(int fd, std::span<const unsigned char> bytes, Deadline deadline) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(sent));
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else if (sent < 0 && errno == EAGAIN) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Everything the receiver sends until it hangs up, if that is at most `limit` bytes.
std::optional<std::string> ReceiveUntilHangUp(int fd, std::size_t limit, Deadline deadline) {
  std::string received;
  for (;;) {
    char buffer[256];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got == 0) return received;
    if (got > 0) {
      received.append(buffer, static_cast<std::size_t>(got));
      if (received.size() > limit) return std::nullopt;
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN || !WaitFor(fd, POLLIN, deadline)) return std::nullopt;
  }
}

// Connected to a first instance of this user, or nothing; `busy` when one listens there but
// kept its backlog full until the deadline.
UniqueFd ConnectToFirst(const std::filesystem::path& socket, Deadline deadline,
                        bool* busy = nullptr) {
  UniqueFd fd = ConnectToLocalSocket(socket, deadline, busy);
  // A socket in our private folder that some other user serves is not our first instance.
  if (fd && !PeerIsCurrentUser(fd.Get())) fd.Reset();
  return fd;
}

}  // namespace

RequestReply SendRequestLine(const std::filesystem::path& socket, std::string_view line,
                             std::chrono::milliseconds wait) {
  using Fate = RequestReply::Fate;
  if (line.size() > kMaxRequestBytes || line.find('\n') != std::string_view::npos) {
    return {Fate::kNobodyListening, {}};
  }
  const Deadline deadline = std::chrono::steady_clock::now() + wait;
  bool busy = false;
  const UniqueFd fd = ConnectToFirst(socket, deadline, &busy);
  // A listener that takes no connection for the whole wait is alive, only too busy to answer.
  if (!fd) return {busy ? Fate::kNoAnswer : Fate::kNobodyListening, {}};
  std::string request(line);
  request += '\n';
  const auto* bytes = reinterpret_cast<const unsigned char*>(request.data());
  if (!SendAll(fd.Get(), {bytes, request.size()}, deadline)) return {Fate::kNoAnswer, {}};
  std::optional<std::string> answer = ReceiveUntilHangUp(fd.Get(), kMaxAnswerBytes, deadline);
  if (!answer) return {Fate::kNoAnswer, {}};
  return {Fate::kAnswered, std::move(*answer)};
}

}  // namespace tavimora::linux_platform
