#pragma once

#include <memory>
#include <string>

#include "platform/debug_output.h"
#include "platform/settings_store.h"

namespace tavimora::win32 {

// The settings store as keys of HKEY_CURRENT_USER. Paths and texts are UTF-8 in the program
// and UTF-16 in the registry, so key and value names in any script reach the registry
// unchanged. Each SettingsKey holds its key open and closes it when destroyed.
class RegistrySettingsStore : public SettingsStore {
 public:
  explicit RegistrySettingsStore(DebugOutput& debug) : debug_(debug) {}

  std::unique_ptr<SettingsKey> OpenKey(const std::string& path, bool create) override;

 private:
  DebugOutput& debug_;
};

}  // namespace tavimora::win32
