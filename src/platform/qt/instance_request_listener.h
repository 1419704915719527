#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <vector>

#include "platform/linux/unique_fd.h"

namespace tavimora::qt {

// Serves show-panel requests on a listening local socket from the Qt event loop: each
// connection of this user that sends the request gets `on_request` called on this thread and
// is answered only after it returned. Connections of other users, wrong bytes and hang-ups
// are dropped without a call.
class InstanceRequestListener {
 public:
  InstanceRequestListener(linux_platform::UniqueFd listening, std::function<void()> on_request);
  ~InstanceRequestListener();
  InstanceRequestListener(const InstanceRequestListener&) = delete;
  InstanceRequestListener& operator=(const InstanceRequestListener&) = delete;

 private:
  struct Connection;

  void AcceptPending();
  void ReadFrom(Connection* connection);
  std::unique_ptr<Connection> TakeOut(Connection* connection);
  void Retire(std::unique_ptr<Connection> connection);

  linux_platform::UniqueFd listening_;
  std::function<void()> on_request_;
  std::unique_ptr<QSocketNotifier> accept_notifier_;
  std::vector<std::unique_ptr<Connection>> connections_;  // oldest first
  // Finished connections whose notifier may still be inside its own signal; freed on the
  // next event, never from within that signal.
  std::vector<std::unique_ptr<Connection>> retired_;
};

}  // namespace tavimora::qt
