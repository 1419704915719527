/*
 * Reads and writes the program's settings as values of keys under HKEY_CURRENT_USER. OpenKey opens
 * or creates a key and wraps it in a RegistrySettingsKey, which keeps the handle and the key's
 * full name for its messages. Reads go through Read, which fetches the type and raw bytes, and
 * then check the type and size before converting. Writes go through Write. Every failure is thrown
 * as a RegistryError that names the value and the key.
 */
#include "platform/win32/registry_settings_store.h"

#include <cstring>
#include <optional>
#include <vector>

#include "platform/win32/registry_key.h"
#include "platform/win32/system_error_text.h"
#include "platform/win32/wide_text.h"

namespace tavimora::win32 {
namespace {

// Full access to the values, as the program both reads and writes through one open key.
constexpr REGSAM kValueAccess = KEY_QUERY_VALUE | KEY_SET_VALUE;

// Uses the program's own names for the types it handles, so messages match; other known types go
// by their system names, and any other number reads as, say, "type 42".
std::string RegistryTypeName(DWORD type) {
  switch (type) {
    case REG_DWORD:
      return ValueTypeName(ValueType::Dword);
    case REG_SZ:
      return ValueTypeName(ValueType::String);
    case REG_EXPAND_SZ:
      return ValueTypeName(ValueType::ExpandString);
    case REG_NONE:
      return "REG_NONE";
    case REG_BINARY:
      return "REG_BINARY";
    case REG_DWORD_BIG_ENDIAN:
      return "REG_DWORD_BIG_ENDIAN";
    case REG_LINK:
      return "REG_LINK";
    case REG_MULTI_SZ:
      return "REG_MULTI_SZ";
    case REG_QWORD:
      return "REG_QWORD";
  }
  return "type " + std::to_string(type);
}

struct StoredValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

class RegistrySettingsKey : public SettingsKey {
 public:
  RegistrySettingsKey(RegistryKey key, std::string name)
      : key_(std::move(key)), name_(std::move(name)) {}

  // No buffer is passed, so this only asks whether the value exists, whatever its type.
  bool ValueExists(const std::string& name) override {
    return RegQueryValueExW(key_.get(), Utf8ToWide(name).c_str(), nullptr, nullptr, nullptr,
                            nullptr) == ERROR_SUCCESS;
  }

  std::int32_t ReadInteger(const std::string& name) override {
    const StoredValue value = Read(name);
    if (value.type != REG_DWORD) {
      throw RegistryError::WrongType(name, RegistryTypeName(value.type), ValueType::Dword, name_);
    }
    // A REG_DWORD of any other length is refused rather than read; memcpy then copies the 4 bytes
    // whatever their alignment.
    if (value.data.size() != sizeof(std::int32_t)) {
      throw RegistryError("Invalid data for '" + name + "': a REG_DWORD holds 4 bytes, this one " +
                          std::to_string(value.data.size()) + ". Correct or delete the value in " +
                          name_ + ".");
    }
    std::int32_t integer = 0;
    std::memcpy(&integer, value.data.data(), sizeof integer);
    return integer;
  }

  std::string ReadString(const std::string& name) override {
    const StoredValue value = Read(name);
    if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) {
      throw RegistryError::WrongType(name, RegistryTypeName(value.type), ValueType::String, name_);
    }
    // Other programs may store a text without its terminating zero, or with an odd byte.
    std::wstring text(value.data.size() / sizeof(wchar_t), L'\0');
    // An odd byte count drops its last byte, so 7 bytes give 3 characters.
    std::memcpy(text.data(), value.data.data(), text.size() * sizeof(wchar_t));
    // Cuts the text at its first zero, dropping the terminator and anything stored after it.
    text.resize(std::wstring_view(text.c_str()).size());
    return WideToUtf8(text);
  }

  void WriteInteger(const std::string& name, std::int32_t value) override {
    Write(name, REG_DWORD, &value, sizeof value);
  }

  void WriteString(const std::string& name, const std::string& value) override {
    const std::wstring text = Utf8ToWide(value);
    // The size counts the terminating zero, so "ab" is stored as 6 bytes.
    Write(name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  }

 private:
  StoredValue Read(const std::string& name) {
    const std::wstring wide_name = Utf8ToWide(name);
    StoredValue value;
    DWORD size = 0;
    // A first query without a buffer gives the value's type and size.
    LSTATUS status =
        RegQueryValueExW(key_.get(), wide_name.c_str(), nullptr, &value.type, nullptr, &size);
    // Another process may make the value longer between asking for its size and reading it.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
      // Each pass grows the buffer to the size the last query reported; ERROR_MORE_DATA updates
      // that size, so the loop ends once a read fits.
      value.data.resize(size);
      status = RegQueryValueExW(key_.get(), wide_name.c_str(), nullptr, &value.type,
                                value.data.data(), &size);
      if (status == ERROR_SUCCESS) {
        value.data.resize(size);
        return value;
      }
    }
    // A missing value gets its own error; any other status is reported with the system's text.
    if (status == ERROR_FILE_NOT_FOUND) throw RegistryError::Missing(name, name_);
    throw RegistryError("Could not read the value '" + name + "' in " + name_ + ": " +
                        SystemErrorText(static_cast<unsigned long>(status)) + ".");
  }

  void Write(const std::string& name, DWORD type, const void* data, std::size_t size) {
    const LSTATUS status = RegSetValueExW(key_.get(), Utf8ToWide(name).c_str(), 0, type,
                                          static_cast<const BYTE*>(data), static_cast<DWORD>(size));
    if (status != ERROR_SUCCESS) {
      throw RegistryError("Could not save the value '" + name + "' in " + name_ + ": " +
                          SystemErrorText(static_cast<unsigned long>(status)) +
                          ". Make sure your account may change this key.");
    }
  }

  RegistryKey key_;
  std::string name_;
};

}  // namespace

std::unique_ptr<SettingsKey> RegistrySettingsStore::OpenKey(const std::string& path, bool create) {
  const std::wstring wide_path = Utf8ToWide(path);
  RegistryKey key;
  const LSTATUS status =
      create
          ? RegCreateKeyExW(HKEY_CURRENT_USER, wide_path.c_str(), 0, nullptr,
                            REG_OPTION_NON_VOLATILE, kValueAccess, nullptr, key.Receive(), nullptr)
          : RegOpenKeyExW(HKEY_CURRENT_USER, wide_path.c_str(), 0, kValueAccess, key.Receive());
  // Only opening an existing key may find nothing, which gives nullptr; a create that fails for
  // any reason, and every other failure, throws.
  if (status == ERROR_FILE_NOT_FOUND && !create) return nullptr;
  if (status != ERROR_SUCCESS) {
    throw RegistryError("Could not open the settings key " + CurrentUserKeyName(path) + ": " +
                        SystemErrorText(static_cast<unsigned long>(status)) +
                        ". Tavimora keeps no settings until it can: make sure your account may "
                        "read and change this key.");
  }
  // The key keeps the name a person would look for in the registry editor, which every error
  // message uses.
  return std::make_unique<RegistrySettingsKey>(std::move(key), CurrentUserKeyName(path));
}

}  // namespace tavimora::win32
