#pragma once

#include "platform/guid_source.h"

namespace tavimora::linux_platform {

// Random GUIDs from libuuid.
class UuidGuidSource : public GuidSource {
 public:
  std::optional<Guid> NewGuid() override;
};

}  // namespace tavimora::linux_platform
