#pragma once

#include <string>
#include <vector>

#include "platform/captured_ramp_keeper.h"
#include "platform/debug_output.h"

namespace tavimora::win32 {

// Keeps the captured ramps' bytes (EncodeKeptCaptures) as the REG_BINARY value "captured ramp"
// of a lasting key of the current user, beside the program's settings. It outlives the
// process that keeps it, whatever ends that process: under Wine a volatile key would end with
// the Wine server, which a crash of the last Wine program takes along. A normal exit removes
// it (Forget); a stale one from an earlier session does no harm, since a display's ramp is
// only taken for this program's tint when it shows a level of the kept capture.
class RegistryRampKeeper : public CapturedRampKeeper {
 public:
  static constexpr const char* kKeyPath =
      "Software\\应用程序向导生成的本地应用程序\\Tavimora\\Captured ramps";
  // Where earlier versions kept the value, in a volatile key: still read until this run keeps
  // its own, so that a tint an earlier version left in this session is known.
  static constexpr const char* kEarlierKeyPath = "Software\\Tavimora\\Session";
  static constexpr const char* kValueName = "captured ramp";

  explicit RegistryRampKeeper(DebugOutput& debug) : debug_(debug) {}

  std::vector<KeptCapture> Load() override;
  void Save(const std::vector<KeptCapture>& captures) override;
  void Forget() override;

 private:
  DebugOutput& debug_;
};

}  // namespace tavimora::win32
