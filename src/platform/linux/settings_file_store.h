#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/debug_output.h"
#include "platform/linux/settings_file_format.h"
#include "platform/settings_store.h"

namespace tavimora::linux_platform {

// The settings store as one text file, <folder>/settings (folder 0700, file 0600). Nothing is
// cached: every OpenKey reads the file, the key holds what it read, and every write replaces
// the whole file atomically. A file that cannot be parsed is moved aside, never overwritten,
// and the store goes on as on a new installation.
class SettingsFileStore : public SettingsStore {
 public:
  // The folder $XDG_CONFIG_HOME/tavimora.
  explicit SettingsFileStore(DebugOutput& debug);
  SettingsFileStore(std::filesystem::path folder, DebugOutput& debug);

  std::unique_ptr<SettingsKey> OpenKey(const std::string& path, bool create) override;

  const std::filesystem::path& FilePath() const { return file_; }

  // Writes `document` over the file; the error says what to do about a failure.
  void Save(const SettingsDocument& document);

 private:
  std::optional<SettingsDocument> Load();
  bool MoveAside(const std::string& reason);

  std::filesystem::path folder_;
  std::filesystem::path file_;
  DebugOutput& debug_;
};

}  // namespace tavimora::linux_platform
