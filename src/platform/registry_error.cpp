/*
 * Builds the texts of settings errors: each names the value, what is wrong with it and the key
 * where a person can correct it.
 */
#include "platform/settings_store.h"

namespace tavimora {

// An enum value outside the three cases falls out of the switch and reads as unknown.
const char* ValueTypeName(ValueType type) {
  switch (type) {
    case ValueType::Dword:
      return "REG_DWORD";
    case ValueType::String:
      return "REG_SZ";
    case ValueType::ExpandString:
      return "REG_EXPAND_SZ";
  }
  return "unknown";
}

// Names the stored type and hands off to the string overload, so both give the same message.
RegistryError RegistryError::WrongType(const std::string& value_name, ValueType stored,
                                       ValueType expected, const std::string& where) {
  return WrongType(value_name, ValueTypeName(stored), expected, where);
}

RegistryError RegistryError::WrongType(const std::string& value_name,
                                       const std::string& stored_type, ValueType expected,
                                       const std::string& where) {
  return RegistryError("Invalid data type for '" + value_name + "': it is stored as " +
                       stored_type + " but must be " + ValueTypeName(expected) +
                       ". Correct or delete the value in " + where + ".");
}

RegistryError RegistryError::Missing(const std::string& value_name, const std::string& where) {
  return RegistryError("The value '" + value_name + "' does not exist in " + where + ".");
}

}  // namespace tavimora
