#pragma once

#include "platform/guid_source.h"

namespace tavimora::win32 {

// Random GUIDs from CoCreateGuid.
class CoGuidSource : public GuidSource {
 public:
  std::optional<Guid> NewGuid() override;
};

}  // namespace tavimora::win32
