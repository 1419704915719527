#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavimora {

// How much of a server's text a message box shows. A release's notes fit easily; a box for
// more would grow taller than the screen and push its buttons out of reach (a description of
// 900 KB made a box 32767 pixels high and cost 183 MB). 1000 characters of Chinese wrap to
// some 27 lines in the box, so either limit keeps it within a 768-pixel screen.
inline constexpr std::size_t kMaxBoxCharacters = 1000;
inline constexpr std::size_t kMaxBoxLines = 30;

// Said after a text that was cut, on a line of its own.
inline constexpr const char* kTextCutNote = "（说明过长，其余内容已省略）";

// The text as a message box shows it: whole when it is within both limits, else cut at the
// end of the last character (or the last line) that fits, followed by kTextCutNote. A
// character is a UTF-8 sequence; a byte that begins none counts as one.
std::string TextForBox(std::string_view text);

}  // namespace tavimora
