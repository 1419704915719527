#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/debug_output.h"
#include "platform/linux/settings_file_format.h"
#include "platform/settings_store.h"

namespace tavimora::linux_platform {

// The settings store as one text file, <folder>/settings (folder 0700, file 0600). Nothing is
// cached: every OpenKey reads the file, the key holds what it read, and every write replaces
// the whole file atomically. A line that cannot be parsed is skipped and named once; before
// the first save writes the file without it, the file as it was is kept beside it. A file that
// is none of ours (too large, not a regular file) is moved aside, and the store goes on as on
// a new installation; a file that cannot be read at all is left alone, and every OpenKey fails
// with the reason.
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
  // What the file holds; a file that is none of ours is moved aside and reads as empty.
  SettingsDocument Load();
  // Moves the file aside and gives the empty document that takes its place.
  SettingsDocument MoveAside(const std::string& reason);
  void TellUnreadable(const std::vector<UnreadableLine>& lines);
  // Copies the file with unreadable lines aside, once, before a save replaces it.
  void KeepUnreadableFile();

  std::filesystem::path folder_;
  std::filesystem::path file_;
  DebugOutput& debug_;
  std::string unreadable_text_;   // the file as last read when it had unreadable lines
  bool unreadable_kept_ = false;  // and a copy of it is beside it
};

}  // namespace tavimora::linux_platform
