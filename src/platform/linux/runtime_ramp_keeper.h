#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/captured_ramp_keeper.h"
#include "platform/debug_output.h"

namespace tavimora::linux_platform {

// Keeps the captured ramps in $XDG_RUNTIME_DIR/tavimora/captured-ramp, which lives as long as
// the login session; without a runtime folder in /tmp/tavimora-<uid>. The file is binary, all
// little-endian: a magic word, a version, the number of displays, and for each its id (four
// words) and its 768 values. A file of the first version, one ramp of a display unknown, is
// still read.
class RuntimeRampKeeper : public CapturedRampKeeper {
 public:
  explicit RuntimeRampKeeper(DebugOutput& debug);
  // `folder` is the program's own folder: created 0700 when missing, and refused when it is
  // a symlink or belongs to somebody else.
  RuntimeRampKeeper(std::filesystem::path folder, DebugOutput& debug);

  std::vector<KeptCapture> Load() override;
  void Save(const std::vector<KeptCapture>& captures) override;

  std::filesystem::path FilePath() const { return folder_ / "captured-ramp"; }

  // The file's bytes for `captures`, and the captures of such bytes (nothing for any other).
  static std::string Encode(const std::vector<KeptCapture>& captures);
  static std::vector<KeptCapture> Decode(std::string_view bytes);

 private:
  std::filesystem::path folder_;
  DebugOutput& debug_;
};

}  // namespace tavimora::linux_platform
