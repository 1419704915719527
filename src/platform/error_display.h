#pragma once

#include <string>

namespace tavimora {

// The standard display of an error that reached an event handler: a message box with the
// error's text, after which the program goes on.
class ErrorDisplay {
 public:
  virtual ~ErrorDisplay() = default;
  virtual void ShowError(const std::string& text) = 0;
};

}  // namespace tavimora
