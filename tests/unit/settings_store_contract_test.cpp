/*
 * Runs the shared SettingsStoreContract typed tests against the simulated settings store.
 * SimSubject hands the contract its store, a second view of the same memory for a later start, a
 * way to plant raw typed values, and the locations the contract expects in its messages.
 */
#include "contracts/settings_store_contract.h"

#include "platform/sim/sim_settings_store.h"

namespace tavimora::contracts {
namespace {

// A later start's view of the same memory.
class SameMemory : public SettingsStore {
 public:
  // Every OpenKey is forwarded to the wrapped store, so a later start sees exactly what the first
  // one wrote. Only a reference is held, so the wrapped store must outlive this view.
  explicit SameMemory(SettingsStore& store) : store_(store) {}
  std::unique_ptr<SettingsKey> OpenKey(const std::string& path, bool create) override {
    return store_.OpenKey(path, create);
  }

 private:
  SettingsStore& store_;
};

struct SimSubject {
  SettingsStore& Store() { return store; }
  std::unique_ptr<SettingsStore> Later() { return std::make_unique<SameMemory>(store); }
  void Plant(const std::string& key_path, const std::string& name, ValueType type,
             std::int32_t integer, const std::string& text) {
    store.keys[key_path][name] = {type, integer, text};
  }
  std::string TypeWhere(const std::string& key_path) { return key_path; }
  std::string MissingWhere(const std::string& key_path) { return key_path; }

  sim::SimSettingsStore store;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Sim, SettingsStoreContract, SimSubject);

}  // namespace
}  // namespace tavimora::contracts
