#pragma once

#include <string>
#include <vector>

namespace tavimora::win32 {

// The arguments this process was started with, after the program's name, in UTF-8: the
// system's own reading of its command line (CommandLineToArgvW), whatever the ANSI code page.
std::vector<std::string> CommandLineArguments();

}  // namespace tavimora::win32
