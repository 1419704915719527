#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/settings_store.h"

namespace tavimora::sim {

// Keys and typed values in memory, with the registry's rules.
class SimSettingsStore : public SettingsStore {
 public:
  struct Value {
    ValueType type = ValueType::Dword;
    std::int32_t integer = 0;
    std::string text;
  };
  using Key = std::map<std::string, Value>;

  std::unique_ptr<SettingsKey> OpenKey(const std::string& path, bool create) override;

  std::map<std::string, Key> keys;
  bool open_fails = false;   // as when access to the key is refused
  bool write_fails = false;  // as when the store cannot be written
  int open_keys = 0;         // keys open right now
};

}  // namespace tavimora::sim
