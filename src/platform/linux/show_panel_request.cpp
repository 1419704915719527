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
  const UniqueFd fd = ConnectToLocalSocket(socket, deadline);
  // A socket in our private folder that some other user serves is not our first instance.
  if (!fd || !PeerIsCurrentUser(fd.Get())) return ShowPanelDelivery::kNobodyListening;
  if (!SendAll(fd.Get(), ShowPanelRequestBytes(message), deadline))
    return ShowPanelDelivery::kNoAnswer;
  return ReceiveAnswer(fd.Get(), deadline) ? ShowPanelDelivery::kHandled
                                           : ShowPanelDelivery::kNoAnswer;
}

}  // namespace tavimora::linux_platform
