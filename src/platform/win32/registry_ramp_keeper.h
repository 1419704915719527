#pragma once

#include <string>
#include <vector>

#include "platform/captured_ramp_keeper.h"
#include "platform/debug_output.h"

namespace tavimora::win32 {

// Keeps the captured ramps' bytes (EncodeKeptCaptures) as the REG_BINARY value "captured ramp"
// of a volatile key of the current user. The system drops such a key when the user logs off,
// so the captures live exactly as long as the logon session.
class RegistryRampKeeper : public CapturedRampKeeper {
 public:
  static constexpr const char* kSessionKeyPath = "Software\\Tavimora\\Session";
  static constexpr const char* kValueName = "captured ramp";

  explicit RegistryRampKeeper(DebugOutput& debug) : RegistryRampKeeper(kSessionKeyPath, debug) {}
  // `key_path` below HKEY_CURRENT_USER; its missing parts are created volatile too.
  RegistryRampKeeper(std::string key_path, DebugOutput& debug)
      : key_path_(std::move(key_path)), debug_(debug) {}

  std::vector<KeptCapture> Load() override;
  void Save(const std::vector<KeptCapture>& captures) override;

 private:
  std::string key_path_;
  DebugOutput& debug_;
};

}  // namespace tavimora::win32
