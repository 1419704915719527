#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/read_watch.h"
#include "platform/linux/unique_fd.h"

namespace tavimora::linux_platform {

// Serves request lines on a listening local socket from the event loop: each connection of this
// user that sends a line (at most kMaxRequestBytes before its '\n') gets `on_line` called on
// this thread with the line, without its end, and what it returns as the answer. Connections
// of other users, longer lines and hang-ups before a line's end are dropped without a call.
//
// No handler runs inside the read of a connection: a complete request takes its connection out
// of the ones being read, and its handler runs from an event of its own once the read has
// returned. A handler may so run the event loop itself (a box that waits for the user) without
// the listener reading that connection again.
class InstanceRequestListener {
 public:
  using LineHandler = std::function<std::string(std::string_view line)>;

  InstanceRequestListener(UniqueFd listening, WatchReadable watch, LineHandler on_line);
  ~InstanceRequestListener();
  InstanceRequestListener(const InstanceRequestListener&) = delete;
  InstanceRequestListener& operator=(const InstanceRequestListener&) = delete;

 private:
  struct Connection;
  // A connection whose request is complete, no longer read, waiting for its handler.
  struct Request {
    std::unique_ptr<Connection> connection;
    std::string line;  // without its end
  };

  void AcceptPending();
  void ReadFrom(Connection* connection);
  std::unique_ptr<Connection> TakeOut(Connection* connection);
  void Retire(std::unique_ptr<Connection> connection);
  void Queue(Request request);
  void HandleQueued();

  UniqueFd listening_;
  WatchReadable watch_;
  LineHandler on_line_;
  std::unique_ptr<ReadWatch> accept_watch_;
  std::vector<std::unique_ptr<Connection>> connections_;  // oldest first
  // Finished connections whose watch may still be inside its own call; freed on the next
  // event, never from within that call.
  std::vector<std::unique_ptr<Connection>> retired_;
  // Complete requests in the order they came, and the event that runs their handlers: an
  // eventfd that is readable while any wait.
  std::deque<Request> queued_;
  UniqueFd queued_event_;
  std::unique_ptr<ReadWatch> queued_watch_;
};

}  // namespace tavimora::linux_platform
