#pragma once

#include <filesystem>
#include <optional>

#include "platform/captured_ramp_keeper.h"
#include "platform/debug_output.h"

namespace tavimora::linux_platform {

// Keeps the captured ramp in $XDG_RUNTIME_DIR/tavimora/captured-ramp, which lives as long as
// the login session; without a runtime folder in /tmp/tavimora-<uid>. The file is binary:
// a magic word, a version and the 768 values, all little-endian.
class RuntimeRampKeeper : public CapturedRampKeeper {
 public:
  explicit RuntimeRampKeeper(DebugOutput& debug);
  // `folder` is the program's own folder: created 0700 when missing, and refused when it is
  // a symlink or belongs to somebody else.
  RuntimeRampKeeper(std::filesystem::path folder, DebugOutput& debug);

  std::optional<GammaRamp> Load() override;
  void Save(const GammaRamp& captured) override;

  std::filesystem::path FilePath() const { return folder_ / "captured-ramp"; }

  // The file's bytes for `ramp`, and the ramp of such bytes (nothing for any other bytes).
  static std::string Encode(const GammaRamp& ramp);
  static std::optional<GammaRamp> Decode(std::string_view bytes);

 private:
  std::filesystem::path folder_;
  DebugOutput& debug_;
};

}  // namespace tavimora::linux_platform
