#include "platform/linux/show_panel_request.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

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

bool ReceiveAnswer(int fd, Deadline deadline) {
  for (;;) {
    unsigned char answer;
    const ssize_t received = ::recv(fd, &answer, 1, 0);
    if (received == 1) return true;
    if (received == 0) return false;  // hung up without answering
    if (errno == EINTR) continue;
    if (errno != EAGAIN || !WaitFor(fd, POLLIN, deadline)) return false;
  }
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

std::array<unsigned char, kShowPanelRequestSize> ShowPanelRequestBytes(std::uint32_t message) {
  std::array<unsigned char, kShowPanelRequestSize> bytes;
  std::memcpy(bytes.data(), &message, bytes.size());
  return bytes;
}

bool IsShowPanelRequest(std::span<const unsigned char> bytes, std::uint32_t message) {
  const auto expected = ShowPanelRequestBytes(message);
  return std::ranges::equal(bytes, expected);
}

ShowPanelDelivery SendShowPanelRequest(const std::filesystem::path& socket, std::uint32_t message,
                                       std::chrono::milliseconds wait) {
  const Deadline deadline = std::chrono::steady_clock::now() + wait;
  const UniqueFd fd = ConnectToFirst(socket, deadline);
  if (!fd) return ShowPanelDelivery::kNobodyListening;
  if (!SendAll(fd.Get(), ShowPanelRequestBytes(message), deadline))
    return ShowPanelDelivery::kNoAnswer;
  return ReceiveAnswer(fd.Get(), deadline) ? ShowPanelDelivery::kHandled
                                           : ShowPanelDelivery::kNoAnswer;
}

RequestReply SendRequestLine(const std::filesystem::path& socket, std::string_view line,
                             std::chrono::milliseconds wait, std::size_t max_answer) {
  using Fate = RequestReply::Fate;
  if (line.size() >= kMaxRequestLineBytes || line.find('\n') != std::string_view::npos) {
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
  std::optional<std::string> answer = ReceiveUntilHangUp(fd.Get(), max_answer, deadline);
  if (!answer) return {Fate::kNoAnswer, {}};
  return {Fate::kAnswered, std::move(*answer)};
}

}  // namespace tavimora::linux_platform
