#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

namespace tavimora::win32 {

// An open registry key that closes itself.
class RegistryKey {
 public:
  RegistryKey() = default;
  ~RegistryKey() { Close(); }
  RegistryKey(RegistryKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  RegistryKey& operator=(RegistryKey&& other) noexcept {
    if (this != &other) {
      Close();
      key_ = std::exchange(other.key_, nullptr);
    }
    return *this;
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }
  // For the Reg...Ex calls that hand out a key.
  HKEY* Receive() {
    Close();
    return &key_;
  }

 private:
  void Close() {
    if (key_ != nullptr) RegCloseKey(std::exchange(key_, nullptr));
  }

  HKEY key_ = nullptr;
};

// The name by which a person finds a key of the current user in the registry editor.
inline std::string CurrentUserKeyName(std::string_view path) {
  return "HKEY_CURRENT_USER\\" + std::string(path);
}

}  // namespace tavimora::win32
