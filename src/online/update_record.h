#pragma once

#include <optional>
#include <string>

namespace tavimora {

// The update server's record of the latest release, members read as texts.
struct UpdateRecord {
  std::string newVersion;
  std::string newVersionDesc;  // may hold percent escapes; see PercentDecode
  std::string newVersionUrl;
};

// Reads the record from the server's body (UTF-8 JSON; comments allowed; whatever follows
// the root value is not read). A missing member or null reads as "", a boolean as "true" or
// "false", and a member given twice as its last value. Nothing comes back when the body is no
// JSON (invalid UTF-8 included), when it nests deeper than 1000 arrays and objects, when its
// root is neither an object nor null, or when any of the three members is a number, an array
// or an object.
std::optional<UpdateRecord> ParseUpdateRecord(const std::string& body);

}  // namespace tavimora
