/*
 * Serves registry-like keys from the store's in-memory map. OpenKey finds or creates the Key for a
 * path and returns a SimKey that reads and writes that Key in place. Each SimKey counts in the
 * store's open_keys while it exists, and the store's failure flags make opens and writes throw.
 */
#include "platform/sim/sim_settings_store.h"

namespace tavimora::sim {
namespace {

class SimKey : public SettingsKey {
 public:
  SimKey(SimSettingsStore& store, SimSettingsStore::Key& key, std::string path)
      : store_(store), key_(key), path_(std::move(path)) {
    ++store_.open_keys;
  }
  ~SimKey() override { --store_.open_keys; }

  bool ValueExists(const std::string& name) override { return key_.count(name) != 0; }

  std::int32_t ReadInteger(const std::string& name) override {
    return Find(name, ValueType::Dword).integer;
  }

  // An ExpandString value is returned as its raw text, with no expansion.
  std::string ReadString(const std::string& name) override {
    const auto it = key_.find(name);
    if (it != key_.end() && it->second.type == ValueType::ExpandString) return it->second.text;
    return Find(name, ValueType::String).text;
  }

  void WriteInteger(const std::string& name, std::int32_t value) override {
    CheckWritable(name);
    // A write replaces any existing value, whatever its type.
    key_[name] = {ValueType::Dword, value, {}};
  }

  void WriteString(const std::string& name, const std::string& value) override {
    CheckWritable(name);
    key_[name] = {ValueType::String, 0, value};
  }

 private:
  const SimSettingsStore::Value& Find(const std::string& name, ValueType expected) {
    const auto it = key_.find(name);
    if (it == key_.end()) throw RegistryError::Missing(name, path_);
    if (it->second.type != expected) {
      throw RegistryError::WrongType(name, it->second.type, expected, path_);
    }
    return it->second;
  }

  void CheckWritable(const std::string& name) {
    if (store_.write_fails) throw RegistryError("Failed to set data for '" + name + "'.");
  }

  SimSettingsStore& store_;
  SimSettingsStore::Key& key_;
  std::string path_;
};

}  // namespace

std::unique_ptr<SettingsKey> SimSettingsStore::OpenKey(const std::string& path, bool create) {
  // Refused even when the key exists.
  if (open_fails) throw RegistryError("Could not open the key " + path + ": access is refused.");
  auto it = keys.find(path);
  if (it == keys.end()) {
    if (!create) return nullptr;
    // As the registry does, the missing parents come with the key.
    for (auto end = path.find('\\'); end != std::string::npos; end = path.find('\\', end + 1)) {
      keys.try_emplace(path.substr(0, end));
    }
    it = keys.emplace(path, Key{}).first;
  }
  return std::make_unique<SimKey>(*this, it->second, path);
}

}  // namespace tavimora::sim
