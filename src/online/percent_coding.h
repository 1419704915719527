#pragma once

#include <string>
#include <string_view>

namespace tavimora {

// A query value as it goes into a URL: letters, digits, "-", ".", "_" and "~" stay as they
// are, every other byte becomes %XX. A value can then never add a query key or break the
// request line.
std::string PercentEncode(std::string_view value);

// UTF-8 bytes as text: everything up to the first zero byte.
std::string Utf8ToText(std::string_view bytes);

// Each "%" followed by two hexadecimal digits becomes that byte; anything else, "+"
// included, stays as it is. The bytes are then read as UTF-8 by Utf8ToText, so a decoded
// zero byte ends the text.
std::string PercentDecode(std::string_view text);

}  // namespace tavimora
