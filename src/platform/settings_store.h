#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace tavimora {

// The registry's value types, which the settings file keeps too.
enum class ValueType { Dword, String, ExpandString };

const char* ValueTypeName(ValueType type);  // "REG_DWORD", "REG_SZ", "REG_EXPAND_SZ"

// A settings access that failed: a value of the wrong type, a store that cannot be read or
// written, or a write that did not reach the store.
class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  // `where` names the key for a person: the file and section, or the registry path.
  static RegistryError WrongType(const std::string& value_name, ValueType stored,
                                 ValueType expected, const std::string& where);
  // For stores that hold types the program never writes (REG_BINARY, REG_MULTI_SZ...).
  static RegistryError WrongType(const std::string& value_name, const std::string& stored_type,
                                 ValueType expected, const std::string& where);
  static RegistryError Missing(const std::string& value_name, const std::string& where);
};

// An open key. Destroying it closes the key.
class SettingsKey {
 public:
  virtual ~SettingsKey() = default;
  virtual bool ValueExists(const std::string& name) = 0;
  // Reads fail with RegistryError when the value is missing or of another type.
  virtual std::int32_t ReadInteger(const std::string& name) = 0;
  // Reads REG_SZ and REG_EXPAND_SZ alike, without expansion.
  virtual std::string ReadString(const std::string& name) = 0;
  // Writes create the value or replace it, whatever its type was.
  virtual void WriteInteger(const std::string& name, std::int32_t value) = 0;
  virtual void WriteString(const std::string& name, const std::string& value) = 0;
};

// A tree of keys of the current user, addressed by backslash-separated paths.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // Opens the key, creating it and its parents when `create` is set; nullptr when the key does
  // not exist and `create` is not set. A store that cannot be read or written fails with
  // RegistryError, whose text says what failed and what to do about it.
  virtual std::unique_ptr<SettingsKey> OpenKey(const std::string& path, bool create) = 0;
};

}  // namespace tavimora
