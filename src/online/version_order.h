#pragma once

#include <string_view>

namespace tavimora {

// Version texts are compared as byte strings: unsigned bytes from the left, the first
// difference decides, a prefix is the smaller. So "2.0.1" and "3" are newer than "2.0",
// while "10.0" is older.
inline bool IsNewerVersion(std::string_view candidate, std::string_view running) {
  // std::char_traits<char> compares as unsigned char, which is what we want.
  return candidate.compare(running) > 0;
}

}  // namespace tavimora
