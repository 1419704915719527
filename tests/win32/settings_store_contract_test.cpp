/*
 * Runs the shared settings store contract against the registry-backed store, with RegistrySubject
 * as the typed suite's subject. Each subject deletes the program's registry tree when built and
 * again when destroyed, so every test starts and ends without it. Plant writes values in the
 * registry's own encoding, bypassing the store, and Later gives a second store over the same
 * registry.
 */
#include "contracts/settings_store_contract.h"

#include "platform/win32/registry_settings_store.h"
#include "platform/win32/wide_text.h"
#include "win32/user_registry.h"

namespace tavimora::contracts {
namespace {

namespace registry = win32::testing_support;

struct RegistrySubject {
  static std::optional<std::string> WhyNotHere() {
    // The reason doubles as the skip message; nullopt means the tests may run.
    if (registry::MayChangeUserRegistry()) return std::nullopt;
    return "changes the current user's registry: run under Wine or set "
           "TAVIMORA_TESTS_MAY_CHANGE_REGISTRY=1";
  }
  RegistrySubject() { Forget(); }
  ~RegistrySubject() { Forget(); }

  SettingsStore& Store() { return store; }
  std::unique_ptr<SettingsStore> Later() {
    return std::make_unique<win32::RegistrySettingsStore>();
  }
  // As another program or a person with the registry editor stores it.
  void Plant(const std::string& key_path, const std::string& name, ValueType type,
             std::int32_t integer, const std::string& text) {
    const std::wstring path = win32::Utf8ToWide(key_path);
    const std::wstring value_name = win32::Utf8ToWide(name);
    if (type == ValueType::Dword) {
      ASSERT_TRUE(registry::WriteRaw(path, value_name, REG_DWORD, &integer, sizeof integer));
      return;
    }
    // Any type other than Dword or String is written as REG_EXPAND_SZ.
    const std::vector<BYTE> data = registry::TextData(win32::Utf8ToWide(text));
    ASSERT_TRUE(registry::WriteRaw(path, value_name,
                                   type == ValueType::String ? REG_SZ : REG_EXPAND_SZ, data.data(),
                                   data.size()));
  }
  std::string TypeWhere(const std::string& key_path) { return "HKEY_CURRENT_USER\\" + key_path; }
  std::string MissingWhere(const std::string& key_path) { return TypeWhere(key_path); }

  // The program's key with the parents that only it has.
  static void Forget() {
    // Deletes one level above kContractKeyParent: for a path X\Y\Z it removes X\Y. With no
    // backslash, rfind gives npos and the whole path is taken.
    registry::DeleteKeyTree(
        win32::Utf8ToWide(kContractKeyParent.substr(0, kContractKeyParent.rfind('\\'))));
  }

  win32::RegistrySettingsStore store;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Registry, SettingsStoreContract, RegistrySubject);

}  // namespace
}  // namespace tavimora::contracts
