#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/debug_output.h"
#include "platform/say_once.h"
#include "platform/settings_store.h"
#include "settings/run_entry.h"

namespace tavimora {

// Path of the key that holds the program's values.
inline constexpr const char* kConfigKey =
    "Software\\应用程序向导生成的本地应用程序\\Tavimora\\Config";

// The values that outlive the process. Nothing is cached: every call opens the key,
// reads or writes one value and closes the key again. A value of the wrong type among pos,
// autorun, currentversion and uid raises RegistryError to the caller. The text readers give
// "null" for a missing value and nothing when the key cannot be opened, so that no store is
// never taken for a stored text.
//
// A store that fails (it cannot be read or created, or a write does not reach it) is said
// once: its reason is logged when first met, and raised as RegistryError by the first write it
// stops, for the user to read. Readers go on as for a key that cannot be opened, and later
// writers return false quietly, until a write succeeds again.
class ConfigStore {
 public:
  ConfigStore(SettingsStore& store, DebugOutput& debug, RunEntry& run_entry)
      : store_(store), debug_(debug), run_entry_(run_entry) {}

  // Writers return whether the value reached the store.
  std::int32_t ReadPos();
  bool WritePos(std::int32_t level);
  std::int32_t ReadAutorun();
  bool WriteAutorun(std::int32_t autorun);
  std::optional<std::string> ReadCurrentVersion();
  bool WriteCurrentVersion(const std::string& version);
  std::optional<std::string> ReadUid();
  bool WriteUid(const std::string& uid);
  // The program's own settings below never raise: one of the wrong type is logged in one line
  // and read as its default, as one that is missing or a key that cannot be opened.
  //
  // A hotkey setting (hotkey_up, hotkey_down, hotkey_toggle), `fallback` by default; nothing
  // is written.
  std::string ReadHotkey(const char* name, std::string_view fallback);
  // Smart adjustment, off until the user turns it on.
  std::int32_t ReadSmart();
  bool WriteSmart(std::int32_t smart);
  // A place the user wrote as text ("lat", "lon"), nothing by default; the caller judges the
  // text.
  std::optional<std::string> ReadPlaceText(const char* name);

 private:
  // The key, or nullptr when the store failed.
  std::unique_ptr<SettingsKey> OpenConfigKey();
  // One of the program's own settings; nothing when it is missing or cannot be read.
  template <typename Value>
  std::optional<Value> ReadOwn(const char* name);
  template <typename Value>
  bool Write(const char* name, const Value& value);
  void NoteFailure(const std::string& reason);
  bool TellFailure();

  SettingsStore& store_;
  DebugOutput& debug_;
  RunEntry& run_entry_;
  std::string failure_;  // the reason last met; empty since the last write that succeeded
  SayOnce failure_told_;
};

}  // namespace tavimora
