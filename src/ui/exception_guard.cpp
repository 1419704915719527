#include "ui/exception_guard.h"

#include <exception>

namespace tavimora {

void RunGuarded(ErrorDisplay& errors, const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    errors.ShowError(error.what());
  } catch (...) {
    errors.ShowError("");  // nothing to say but that it failed
  }
}

}  // namespace tavimora
