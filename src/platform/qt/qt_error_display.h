#pragma once

#include <memory>

#include "platform/error_display.h"

namespace tavimora::qt {

// An error box titled "Tavimora" with the error's text, shown as the update question is: it
// blocks no window, and ShowError returns while it waits for the user.
class QtErrorDisplay : public ErrorDisplay {
 public:
  void ShowError(const std::string& text) override;
  void WaitUntilClosed() override;

 private:
  // Shared with the boxes, which may outlive this display at the process's end.
  std::shared_ptr<int> open_boxes_ = std::make_shared<int>(0);
};

}  // namespace tavimora::qt
