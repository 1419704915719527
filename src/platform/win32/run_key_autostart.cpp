#include "platform/win32/run_key_autostart.h"

#include "platform/win32/registry_key.h"
#include "platform/win32/system_error_text.h"
#include "platform/win32/wide_text.h"

namespace tavimora::win32 {
namespace {

class RunKeyValue : public RunKey {
 public:
  RunKeyValue(RegistryKey key, DebugOutput& debug) : key_(std::move(key)), debug_(debug) {}

  // A failed removal only tells a developer why the program still starts at logon; a failed
  // write goes to the caller, who tells the user when the user asked for it.
  void SetEntry(const std::string& program_path) override {
    const std::wstring command = L"\"" + Utf8ToWide(program_path) + L"\"";
    const LSTATUS status =
        RegSetValueExW(key_.get(), Utf8ToWide(RunKeyAutostart::kValueName).c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS) throw AutostartError(Failure("write", status));
  }

  void MarkOn() override {
    // On, and never turned off: what Task Manager writes when the user turns a program on.
    constexpr BYTE kOn[12] = {2};
    RegistryKey approved;
    LSTATUS status = RegCreateKeyExW(
        HKEY_CURRENT_USER, Utf8ToWide(RunKeyAutostart::kStartupApprovedPath).c_str(), 0, nullptr, 0,
        KEY_SET_VALUE, nullptr, approved.Receive(), nullptr);
    if (status == ERROR_SUCCESS) {
      status = RegSetValueExW(approved.get(), Utf8ToWide(RunKeyAutostart::kValueName).c_str(), 0,
                              REG_BINARY, kOn, sizeof kOn);
    }
    if (status != ERROR_SUCCESS) {
      debug_.Write("Could not mark '" + std::string(RunKeyAutostart::kValueName) + "' on in " +
                   CurrentUserKeyName(RunKeyAutostart::kStartupApprovedPath) + ": " +
                   SystemErrorText(static_cast<unsigned long>(status)));
    }
  }

  void DeleteEntry() override {
    const LSTATUS status =
        RegDeleteValueW(key_.get(), Utf8ToWide(RunKeyAutostart::kValueName).c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
      debug_.Write(Failure("remove", status));
    }
  }

 private:
  static std::string Failure(const char* action, LSTATUS status) {
    return std::string("Could not ") + action + " the value '" + RunKeyAutostart::kValueName +
           "' of " + CurrentUserKeyName(RunKeyAutostart::kRunKeyPath) + ": " +
           SystemErrorText(static_cast<unsigned long>(status));
  }

  RegistryKey key_;
  DebugOutput& debug_;
};

}  // namespace

std::string RunKeyAutostart::ProgramPath() {
  // Paths may be longer than MAX_PATH; the buffer grows until the whole path fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return WideToUtf8(path);
    }
    path.resize(path.size() * 2);
  }
}

std::optional<bool> RunKeyAutostart::UserChoice() {
  RegistryKey approved;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Utf8ToWide(kStartupApprovedPath).c_str(), 0, KEY_QUERY_VALUE,
                    approved.Receive()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  BYTE data[64] = {};
  DWORD type = 0;
  DWORD size = sizeof data;
  const LSTATUS status =
      RegQueryValueExW(approved.get(), Utf8ToWide(kValueName).c_str(), nullptr, &type, data, &size);
  // Only the first byte says on or off. A value of another type, or far longer than the twelve
  // bytes Windows writes, is none of Windows' doing: Windows would start the program.
  if (status != ERROR_SUCCESS || type != REG_BINARY || size == 0) {
    return std::nullopt;
  }
  return (data[0] & 1) == 0;
}

std::unique_ptr<RunKey> RunKeyAutostart::OpenRunKey() {
  RegistryKey key;
  const LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, Utf8ToWide(kRunKeyPath).c_str(), 0,
                                       KEY_SET_VALUE, key.Receive());
  if (status != ERROR_SUCCESS) {
    debug_.Write("Could not open the Run key " + CurrentUserKeyName(kRunKeyPath) + ": " +
                 SystemErrorText(static_cast<unsigned long>(status)));
    return nullptr;
  }
  return std::make_unique<RunKeyValue>(std::move(key), debug_);
}

}  // namespace tavimora::win32
