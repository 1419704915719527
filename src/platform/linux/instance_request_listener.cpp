#include "platform/linux/instance_request_listener.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "platform/linux/local_socket.h"
#include "platform/linux/show_panel_request.h"

namespace tavimora::linux_platform {
namespace {

// Requests come one per start of the program; more waiting at once than this is not a
// person starting it again, and the oldest go first.
constexpr std::size_t kMaxOpenConnections = 8;

}  // namespace

struct InstanceRequestListener::Connection {
  UniqueFd fd;
  std::unique_ptr<ReadWatch> watch;
  std::vector<unsigned char> received;
};

InstanceRequestListener::InstanceRequestListener(UniqueFd listening, std::uint32_t message,
                                                 WatchReadable watch,
                                                 std::function<void()> on_request,
                                                 LineHandler on_line)
    : listening_(std::move(listening)),
      message_(message),
      watch_(std::move(watch)),
      on_request_(std::move(on_request)),
      on_line_(std::move(on_line)),
      accept_watch_(watch_(listening_.Get(), [this] { AcceptPending(); })) {}

InstanceRequestListener::~InstanceRequestListener() = default;

void InstanceRequestListener::AcceptPending() {
  retired_.clear();
  while (auto fd = AcceptFromCurrentUser(listening_.Get())) {
    if (connections_.size() >= kMaxOpenConnections) {
      Retire(std::move(connections_.front()));
      connections_.erase(connections_.begin());
    }
    auto connection = std::make_unique<Connection>();
    connection->fd = std::move(fd);
    Connection* raw = connection.get();
    connection->watch = watch_(raw->fd.Get(), [this, raw] { ReadFrom(raw); });
    connections_.push_back(std::move(connection));
  }
}

void InstanceRequestListener::ReadFrom(Connection* connection) {
  retired_.clear();
  unsigned char buffer[kMaxRequestLineBytes];
  const std::size_t wanted = sizeof buffer - connection->received.size();
  const ssize_t got = ::recv(connection->fd.Get(), buffer, wanted, 0);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;  // woken for nothing; wait on
  if (got <= 0) {
    Retire(TakeOut(connection));  // hung up or failed before the request was complete
    return;
  }
  auto& received = connection->received;
  received.insert(received.end(), buffer, buffer + got);
  const bool show_panel = received.size() >= kShowPanelRequestSize &&
                          IsShowPanelRequest({received.data(), kShowPanelRequestSize}, message_);
  const auto line_end = std::ranges::find(received, '\n');
  const bool line = line_end != received.end();
  if (!show_panel && !line && received.size() < kMaxRequestLineBytes) return;

  std::unique_ptr<Connection> finished = TakeOut(connection);
  if (show_panel) {
    on_request_();
    const unsigned char answer = kShowPanelAnswer;
    // The sender waits for this byte; if it has given up already, there is nobody to tell.
    (void)::send(finished->fd.Get(), &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  } else if (line && on_line_) {
    const std::string answer = on_line_({reinterpret_cast<const char*>(received.data()),
                                         static_cast<std::size_t>(line_end - received.begin())});
    // Answers are short enough for the socket's buffer; a sender gone gets nothing.
    (void)::send(finished->fd.Get(), answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  Retire(std::move(finished));
}

std::unique_ptr<InstanceRequestListener::Connection> InstanceRequestListener::TakeOut(
    Connection* connection) {
  auto found = std::ranges::find_if(
      connections_, [connection](const auto& candidate) { return candidate.get() == connection; });
  std::unique_ptr<Connection> taken = std::move(*found);
  connections_.erase(found);
  return taken;
}

void InstanceRequestListener::Retire(std::unique_ptr<Connection> connection) {
  connection->watch->SetEnabled(false);
  connection->fd.Reset();  // the peer sees the end now, not when the watch is freed
  retired_.push_back(std::move(connection));
}

}  // namespace tavimora::linux_platform
