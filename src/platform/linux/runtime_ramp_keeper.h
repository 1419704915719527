#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/captured_ramp_keeper.h"
#include "platform/debug_output.h"
#include "platform/say_once.h"

namespace tavimora::linux_platform {

// Keeps the captured ramps in $XDG_RUNTIME_DIR/tavimora/captured-ramp, which lives as long as
// the login session; without a runtime folder in /tmp/tavimora-<uid>; and where that folder
// cannot be used, in $XDG_CACHE_HOME/tavimora, where the instance lock goes too (see
// InstanceFolders()). A start reads the first file it finds in that order, since an earlier run
// may have fallen back. The file holds the captures' bytes behind their header
// (EncodeKeptCaptureFile).
class RuntimeRampKeeper : public CapturedRampKeeper {
 public:
  explicit RuntimeRampKeeper(DebugOutput& debug);
  // `folders` are the program's own folders, in the order of preference: each created 0700
  // when missing (with its missing parents), and refused when it is a symlink or belongs to
  // somebody else.
  RuntimeRampKeeper(std::vector<std::filesystem::path> folders, DebugOutput& debug);
  RuntimeRampKeeper(std::filesystem::path folder, DebugOutput& debug)
      : RuntimeRampKeeper(std::vector{std::move(folder)}, debug) {}

  bool CanKeep() override;
  std::vector<KeptCapture> Load() override;
  void Save(const std::vector<KeptCapture>& captures) override;

  // The file in the first folder that can be used now, or in the first folder when none can.
  std::filesystem::path FilePath() const;

 private:
  // The folders that can be used now, in order; why the others cannot, in `unusable`.
  std::vector<std::filesystem::path> UsableFolders(std::string* unusable = nullptr) const;

  std::vector<std::filesystem::path> folders_;
  DebugOutput& debug_;
  SayOnce no_place_told_;
};

}  // namespace tavimora::linux_platform
