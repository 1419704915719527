#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_store.h"

namespace tavimora::linux_platform {

// The text of the settings file: one section per key, one typed value per line, close to a
// registry export so that a person can read and mend it.
//
//   [Software\Example\Config]
//   "pos"=dword:00000023
//   "uid"="4F1C...\"quoted\"\\ and\nline breaks"
//   "path"=expand:"%HOME%\\bin"
//
// Key paths are kept byte for byte (they hold UTF-8 Chinese text); value names and texts are
// quoted with \" \\ \n \r \t and \xHH escapes. A dword is eight hexadecimal digits, as in an
// export; files of earlier versions spell it in decimal ("pos"=dword:35), which is read too.

struct SettingsValue {
  ValueType type = ValueType::Dword;
  std::int32_t integer = 0;
  std::string text;

  bool operator==(const SettingsValue&) const = default;
};
using SettingsValues = std::map<std::string, SettingsValue>;
using SettingsDocument = std::map<std::string, SettingsValues>;  // by key path

struct UnreadableLine {
  int line;  // from 1
  std::string reason;
};

// What a file holds: the values of every line that can be read, and the lines that cannot,
// each of which costs only itself (a header that cannot be read, the values under it).
struct ParsedSettings {
  SettingsDocument document;
  std::vector<UnreadableLine> unreadable;
};

std::string FormatSettings(const SettingsDocument& document);
ParsedSettings ParseSettings(std::string_view text);

// A key path is backslash-separated non-empty parts without control characters.
bool IsValidKeyPath(std::string_view path);
// "A", "A\B", "A\B\C" for "A\B\C": the key and every parent of it.
std::vector<std::string> KeyAndParents(const std::string& path);

}  // namespace tavimora::linux_platform
