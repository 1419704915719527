#pragma once

#include <functional>

#include "platform/error_display.h"

namespace tavimora {

// Runs `action`; an error that escapes it is shown with its text, and the program goes on.
void RunGuarded(ErrorDisplay& errors, const std::function<void()>& action);

}  // namespace tavimora
