#pragma once

#include "platform/error_display.h"

namespace tavimora::win32 {

// A modal error box titled "Tavimora" with the error's text; returns when it is closed. The
// box keeps the thread's message loop running meanwhile, so the windows and timers go on.
class MessageBoxErrorDisplay : public ErrorDisplay {
 public:
  void ShowError(const std::string& text) override;
};

}  // namespace tavimora::win32
