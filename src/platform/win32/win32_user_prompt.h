#pragma once

#include "platform/user_prompt.h"

namespace tavimora::win32 {

// The update question and the browser. The question is a system message box on the calling
// thread: the update check asks from its own worker thread, so the interface thread goes on
// while the box waits; asked on the interface thread, the box's own loop keeps the windows
// and timers running.
class Win32UserPrompt : public UserPrompt {
 public:
  bool AskYesNo(const std::string& title, const std::string& text) override;
  void OpenUrl(const std::string& url) override;
};

}  // namespace tavimora::win32
