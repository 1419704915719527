#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/read_watch.h"
#include "platform/linux/unique_fd.h"

namespace tavimora::linux_platform {

// Serves show-panel requests (`message`) on a listening local socket from the event loop: each
// connection of this user that sends the request gets `on_request` called on this thread and
// is answered only after it returned. A connection that sends a line of text instead (at most
// kMaxRequestLineBytes with its '\n') gets `on_line` called with the line, without its end,
// and what it returns as the answer. Connections of other users, wrong bytes, longer lines
// and hang-ups are dropped without a call.
class InstanceRequestListener {
 public:
  using LineHandler = std::function<std::string(std::string_view line)>;

  InstanceRequestListener(UniqueFd listening, std::uint32_t message, WatchReadable watch,
                          std::function<void()> on_request, LineHandler on_line = {});
  ~InstanceRequestListener();
  InstanceRequestListener(const InstanceRequestListener&) = delete;
  InstanceRequestListener& operator=(const InstanceRequestListener&) = delete;

 private:
  struct Connection;

  void AcceptPending();
  void ReadFrom(Connection* connection);
  std::unique_ptr<Connection> TakeOut(Connection* connection);
  void Retire(std::unique_ptr<Connection> connection);

  UniqueFd listening_;
  std::uint32_t message_;
  WatchReadable watch_;
  std::function<void()> on_request_;
  LineHandler on_line_;
  std::unique_ptr<ReadWatch> accept_watch_;
  std::vector<std::unique_ptr<Connection>> connections_;  // oldest first
  // Finished connections whose watch may still be inside its own call; freed on the next
  // event, never from within that call.
  std::vector<std::unique_ptr<Connection>> retired_;
};

}  // namespace tavimora::linux_platform
