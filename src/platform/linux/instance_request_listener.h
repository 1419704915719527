#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/linux/read_watch.h"
#include "platform/linux/unique_fd.h"

namespace tavimora::linux_platform {

// Serves show-panel requests (`message`) on a listening local socket from the event loop: each
// connection of this user that sends the request gets `on_request` called on this thread and
// is answered only after it returned. Connections of other users, wrong bytes and hang-ups
// are dropped without a call.
class InstanceRequestListener {
 public:
  InstanceRequestListener(UniqueFd listening, std::uint32_t message, WatchReadable watch,
                          std::function<void()> on_request);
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
  std::unique_ptr<ReadWatch> accept_watch_;
  std::vector<std::unique_ptr<Connection>> connections_;  // oldest first
  // Finished connections whose watch may still be inside its own call; freed on the next
  // event, never from within that call.
  std::vector<std::unique_ptr<Connection>> retired_;
};

}  // namespace tavimora::linux_platform
