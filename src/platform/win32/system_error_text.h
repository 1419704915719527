#pragma once

#include <string>

namespace tavimora::win32 {

// The system's own description of an error code (GetLastError, a registry result), in
// UTF-8 without the trailing line end, followed by the code: "Access is denied. (5)".
std::string SystemErrorText(unsigned long code);

}  // namespace tavimora::win32
