#include "platform/win32/message_loop_calls.h"

#include <utility>

namespace tavimora::win32 {
namespace {

// The window is ours alone: any number of its own will do.
constexpr UINT kRunPostedMessage = WM_APP + 1;

}  // namespace

MessageLoopCalls::MessageLoopCalls()
    : queue_(std::make_shared<Queue>()),
      window_(MessageWindow::Kind::kMessageOnly,
              [this](UINT message, WPARAM, LPARAM, LRESULT& result) {
                if (message != kRunPostedMessage) return false;
                RunPosted();
                result = 0;
                return true;
              }) {
  queue_->window = window_.Handle();
}

MessageLoopCalls::~MessageLoopCalls() {
  const std::lock_guard lock(queue_->mutex);
  queue_->window = nullptr;
}

MessageLoopCalls::Post MessageLoopCalls::Poster() const {
  return [queue = queue_](std::function<void()> call) {
    const std::lock_guard lock(queue->mutex);
    if (queue->window == nullptr) return;
    queue->calls.push_back(std::move(call));
    // A message for each call; the first to arrive runs all that are queued by then.
    PostMessageW(queue->window, kRunPostedMessage, 0, 0);
  };
}

void MessageLoopCalls::RunPosted() {
  std::deque<std::function<void()>> calls;
  {
    const std::lock_guard lock(queue_->mutex);
    calls.swap(queue_->calls);
  }
  // Outside the lock: a call may post again, or open a nested message loop.
  for (auto& call : calls) call();
}

}  // namespace tavimora::win32
