#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/debug_output.h"
#include "platform/settings_store.h"
#include "settings/run_entry.h"

namespace tavimora {

// Path of the key that holds the program's values.
inline constexpr const char* kConfigKey =
    "Software\\应用程序向导生成的本地应用程序\\Tavimora\\Config";

// The four values that outlive the process. Nothing is cached: every call opens the key,
// reads or writes one value and closes the key again. A value of the wrong type raises
// RegistryError to the caller. The text readers give "null" for a missing value and nothing
// when the key cannot be opened, so that no store is never taken for a stored text.
class ConfigStore {
 public:
  ConfigStore(SettingsStore& store, DebugOutput& debug, RunEntry& run_entry)
      : store_(store), debug_(debug), run_entry_(run_entry) {}

  std::int32_t ReadPos();
  void WritePos(std::int32_t level);
  std::int32_t ReadAutorun();
  void WriteAutorun(std::int32_t autorun);
  std::optional<std::string> ReadCurrentVersion();
  void WriteCurrentVersion(const std::string& version);
  std::optional<std::string> ReadUid();
  void WriteUid(const std::string& uid);

 private:
  template <typename Value>
  void Write(const char* name, const Value& value);

  SettingsStore& store_;
  DebugOutput& debug_;
  RunEntry& run_entry_;
};

}  // namespace tavimora
