#pragma once

#include <string>

namespace tavimora {

// The standard display of an error that reached an event handler: a box with the error's text,
// after which the program goes on. ShowError returns at once: the box waits for the user on its
// own, and nothing of the program (its timers, windows, instance channel, the filter) stops or
// waits meanwhile.
class ErrorDisplay {
 public:
  virtual ~ErrorDisplay() = default;
  virtual void ShowError(const std::string& text) = 0;
  // For a process that ends once its boxes are read: returns when every box shown is closed.
  virtual void WaitUntilClosed() {}
};

}  // namespace tavimora
