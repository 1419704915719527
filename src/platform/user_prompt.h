#pragma once

#include <string>

namespace tavimora {

// Questions to the user and the user's browser. Safe to call from any thread.
class UserPrompt {
 public:
  virtual ~UserPrompt() = default;
  // Shows a Yes/No message box on the user-interface thread without blocking it, and waits
  // for the answer; true for Yes.
  virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;
  // Opens an absolute http:// or https:// address in the user's default browser.
  virtual void OpenUrl(const std::string& url) = 0;
};

}  // namespace tavimora
