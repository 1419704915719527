#pragma once

#include <string>
#include <string_view>

namespace tavimora::win32 {

// The program keeps its texts in UTF-8; the wide (W) calls of the system take UTF-16.
// Invalid UTF-8 turns into replacement characters rather than failing.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// The text in the process's ANSI code page, for the few calls that take only narrow text;
// characters the code page lacks become its substitute character.
std::string Utf8ToAnsi(std::string_view text);

}  // namespace tavimora::win32
