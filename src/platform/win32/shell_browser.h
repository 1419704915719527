#pragma once

#include <string_view>

namespace tavimora::win32 {

// Opens an absolute http:// or https:// address in the user's default browser through the
// shell, the address being the one thing opened. Anything the shell would not read as such an
// address (a file, a program, another scheme) is refused: false, and nothing runs. True once
// the shell has taken the address. Any thread may call it.
bool OpenInBrowser(std::string_view address);

}  // namespace tavimora::win32
