#include "platform/linux/instance_request_listener.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/instance_guard.h"
#include "platform/linux/local_socket.h"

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

InstanceRequestListener::InstanceRequestListener(UniqueFd listening, WatchReadable watch,
                                                 LineHandler on_line)
    : listening_(std::move(listening)),
      watch_(std::move(watch)),
      on_line_(std::move(on_line)),
      accept_watch_(watch_(listening_.Get(), [this] { AcceptPending(); })),
      queued_event_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (queued_event_) queued_watch_ = watch_(queued_event_.Get(), [this] { HandleQueued(); });
}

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
  // Never more than the longest line and its end: a longer one is not read to its end.
  unsigned char buffer[kMaxRequestBytes + 1];
  const std::size_t wanted = sizeof buffer - connection->received.size();
  const ssize_t got = ::recv(connection->fd.Get(), buffer, wanted, 0);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;  // woken for nothing; wait on
  if (got <= 0) {
    Retire(TakeOut(connection));  // hung up or failed before the request was complete
    return;
  }
  auto& received = connection->received;
  received.insert(received.end(), buffer, buffer + got);
  const auto line_end = std::ranges::find(received, '\n');
  const bool line = line_end != received.end();
  if (!line && received.size() < sizeof buffer) return;

  // Done with reading: the connection leaves the ones being read before anything acts on it.
  Request request{TakeOut(connection), {}};
  request.connection->watch->SetEnabled(false);
  if (line && on_line_) {
    request.line.assign(received.begin(), line_end);
    Queue(std::move(request));
  } else {
    Retire(std::move(request.connection));
  }
}

void InstanceRequestListener::Queue(Request request) {
  const std::uint64_t one = 1;
  // Without its event nothing would ever handle the request: the sender sees no answer.
  if (!queued_watch_ || ::write(queued_event_.Get(), &one, sizeof one) != sizeof one) {
    Retire(std::move(request.connection));
    return;
  }
  queued_.push_back(std::move(request));
}

void InstanceRequestListener::HandleQueued() {
  retired_.clear();
  std::uint64_t count = 0;
  (void)::read(queued_event_.Get(), &count, sizeof count);  // readable again with the next one
  while (!queued_.empty()) {
    // Taken off the queue first: a handler that runs the event loop may come back here.
    Request request = std::move(queued_.front());
    queued_.pop_front();
    const std::string answer = on_line_(request.line);
    // Answers are short enough for the socket's buffer; a sender gone gets nothing.
    (void)::send(request.connection->fd.Get(), answer.data(), answer.size(),
                 MSG_NOSIGNAL | MSG_DONTWAIT);
    // Its watch has been off since its read: freed here, the sender sees the end now.
  }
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
