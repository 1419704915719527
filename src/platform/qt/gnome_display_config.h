#pragma once

#include <memory>

#include "platform/debug_output.h"
#include "platform/display_gamma.h"

namespace tavimora::qt {

// The screens' gamma through GNOME's display configuration service when that is on the
// session bus; empty otherwise.
std::unique_ptr<DisplayGamma> GnomeDisplayGamma(DebugOutput& debug);

}  // namespace tavimora::qt
