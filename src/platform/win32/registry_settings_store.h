#pragma once

#include <memory>
#include <string>

#include "platform/settings_store.h"

namespace tavimora::win32 {

// The settings store as keys of HKEY_CURRENT_USER. Paths and texts are UTF-8 in the program
// and UTF-16 in the registry, so key and value names in any script reach the registry
// unchanged. Each SettingsKey holds its key open and closes it when destroyed. A key that
// cannot be opened or created fails with the system's reason.
class RegistrySettingsStore : public SettingsStore {
 public:
  std::unique_ptr<SettingsKey> OpenKey(const std::string& path, bool create) override;
};

}  // namespace tavimora::win32
