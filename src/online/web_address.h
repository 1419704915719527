#pragma once

#include <string_view>

namespace tavimora {

// Whether the text is an absolute http:// or https:// address with a host and no control
// characters: the only kind of address the program hands to the browser.
bool IsWebAddress(std::string_view address);

}  // namespace tavimora
