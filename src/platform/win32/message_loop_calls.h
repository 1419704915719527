#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/win32/message_window.h"

namespace tavimora::win32 {

// Hands work back to the thread that made it: a closure posted from any thread runs on that
// thread, from its message loop, in the order posted. A closure posted once this object is
// gone never runs.
class MessageLoopCalls {
 public:
  using Post = std::function<void(std::function<void()>)>;

  MessageLoopCalls();
  ~MessageLoopCalls();
  MessageLoopCalls(const MessageLoopCalls&) = delete;
  MessageLoopCalls& operator=(const MessageLoopCalls&) = delete;

  // For another thread to keep: it may outlive this object.
  Post Poster() const;

 private:
  // What the posting threads share with this one.
  struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> calls;
    HWND window = nullptr;  // null once the calls can no longer run
  };

  void RunPosted();

  std::shared_ptr<Queue> queue_;
  MessageWindow window_;
};

}  // namespace tavimora::win32
