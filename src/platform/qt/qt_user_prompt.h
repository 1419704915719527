#pragma once

#include "platform/user_prompt.h"

namespace tavimora::qt {

// Message boxes and the browser, reached from any thread through the Qt event loop.
class QtUserPrompt : public UserPrompt {
 public:
  bool AskYesNo(const std::string& title, const std::string& text) override;
  void OpenUrl(const std::string& url) override;
};

}  // namespace tavimora::qt
