#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavimora {

// How much of a server's text a diagnostic line shows.
inline constexpr std::size_t kMaxLoggedBytes = 256;

// A server's text as it may go into a diagnostic line, where a terminal may show it: control
// characters (C0, DEL and C1), the line and paragraph separators (U+2028, U+2029), the
// bidirectional controls (U+202A-U+202E, U+2066-U+2069) and bytes that are not UTF-8 become
// \xNN, one per byte, a backslash becomes \\, and anything past max_bytes is left out with a
// note of how much. Printable UTF-8 stays.
std::string LoggableText(std::string_view text, std::size_t max_bytes = kMaxLoggedBytes);

}  // namespace tavimora
