#pragma once

#include "platform/error_display.h"

namespace tavimora::qt {

// A modal error box titled "Tavimora" with the error's text; returns when it is closed.
class QtErrorDisplay : public ErrorDisplay {
 public:
  void ShowError(const std::string& text) override;
};

}  // namespace tavimora::qt
