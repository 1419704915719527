#pragma once

#include <string>

#include "platform/guid_source.h"

namespace tavimora {

// "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X": 36 upper-case hexadecimal digits.
std::string FormatGuid(const Guid& guid);

// Fresh GUID texts from one source. When the source fails, the previous text is handed out
// again (the empty text if there was none yet). Each thread keeps its own instance.
class GuidText {
 public:
  explicit GuidText(GuidSource& source) : source_(source) {}
  std::string NewGuidString();

 private:
  GuidSource& source_;
  std::string last_;
};

}  // namespace tavimora
