#pragma once

#include <memory>

#include "platform/error_display.h"

namespace tavimora::win32 {

// An error box titled "Tavimora" with the error's text, shown as the update question is: a
// system message box on a thread of its own, so that ShowError returns while it waits and the
// interface thread goes on with its windows, timers and requests.
class MessageBoxErrorDisplay : public ErrorDisplay {
 public:
  MessageBoxErrorDisplay();
  ~MessageBoxErrorDisplay() override;
  void ShowError(const std::string& text) override;
  // Keeps the thread's messages flowing while it waits.
  void WaitUntilClosed() override;

  struct OpenBoxes;

 private:
  // Shared with the boxes' threads, which may outlive this display at the process's end.
  std::shared_ptr<OpenBoxes> open_;
};

}  // namespace tavimora::win32
