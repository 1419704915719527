#include "settings/config_store.h"

#include <type_traits>

namespace tavimora {
namespace {

constexpr std::int32_t kDefaultPos = 20;
constexpr std::int32_t kDefaultAutorun = 1;
constexpr const char* kMissingText = "null";

}  // namespace

std::int32_t ConfigStore::ReadPos() {
  const auto key = OpenConfigKey();
  if (!key) return kDefaultPos;
  if (key->ValueExists("pos")) return key->ReadInteger("pos");
  debug_.Write("LoadPercent pos not exist!!!");
  return kDefaultPos;
}

std::int32_t ConfigStore::ReadAutorun() {
  const auto key = OpenConfigKey();
  if (!key) return kDefaultAutorun;
  if (key->ValueExists("autorun")) {
    const std::int32_t autorun = key->ReadInteger("autorun");
    debug_.Write("GetRegAutoRun:" + std::to_string(autorun));
    return autorun;
  }
  debug_.Write("GetRegAutoRun autorun not exist!!!");
  // Starting at login is on until the user first chooses.
  run_entry_.AddRunEntry();
  return kDefaultAutorun;
}

std::optional<std::string> ConfigStore::ReadCurrentVersion() {
  const auto key = OpenConfigKey();
  if (!key) return std::nullopt;
  if (key->ValueExists("currentversion")) {
    std::string version = key->ReadString("currentversion");
    debug_.Write("GetRegVersion" + version);
    return version;
  }
  debug_.Write("GetRegVersion version not exist!!!");
  return kMissingText;
}

std::optional<std::string> ConfigStore::ReadUid() {
  const auto key = OpenConfigKey();
  if (!key) return std::nullopt;
  if (key->ValueExists("uid")) {
    std::string uid = key->ReadString("uid");
    debug_.Write("GetRegUid:" + uid);
    return uid;
  }
  debug_.Write("GetRegUid uid not exist!!!");
  return kMissingText;
}

std::string ConfigStore::ReadHotkey(const char* name, std::string_view fallback) {
  return ReadOwn<std::string>(name).value_or(std::string(fallback));
}

std::int32_t ConfigStore::ReadSmart() {
  return ReadOwn<std::int32_t>("smart").value_or(0);
}

std::optional<std::string> ConfigStore::ReadPlaceText(const char* name) {
  return ReadOwn<std::string>(name);
}

bool ConfigStore::WriteSmart(std::int32_t smart) {
  return Write("smart", smart);
}
bool ConfigStore::WritePos(std::int32_t level) {
  return Write("pos", level);
}
bool ConfigStore::WriteAutorun(std::int32_t autorun) {
  return Write("autorun", autorun);
}
bool ConfigStore::WriteCurrentVersion(const std::string& version) {
  return Write("currentversion", version);
}
bool ConfigStore::WriteUid(const std::string& uid) {
  return Write("uid", uid);
}

std::unique_ptr<SettingsKey> ConfigStore::OpenConfigKey() {
  try {
    auto key = store_.OpenKey(kConfigKey, true);
    // The store promised a reason for any failure; this one gave none.
    if (!key) throw RegistryError(std::string("Could not open the settings key ") + kConfigKey);
    return key;
  } catch (const RegistryError& error) {
    NoteFailure(error.what());
    return nullptr;
  }
}

// These settings are written by hand and nothing else hangs on them: one that cannot be read is
// said and its default taken, where a box would stop the start or the other hotkeys with it.
template <typename Value>
std::optional<Value> ConfigStore::ReadOwn(const char* name) {
  const auto key = OpenConfigKey();
  if (!key || !key->ValueExists(name)) return std::nullopt;
  try {
    if constexpr (std::is_same_v<Value, std::string>) {
      return key->ReadString(name);
    } else {
      return key->ReadInteger(name);
    }
  } catch (const RegistryError& error) {
    debug_.Write(std::string(name) + " is ignored and its default used: " + error.what());
    return std::nullopt;
  }
}

template <typename Value>
bool ConfigStore::Write(const char* name, const Value& value) {
  const auto key = OpenConfigKey();
  if (!key) return TellFailure();
  if (!key->ValueExists(name)) debug_.Write(std::string("created key ") + name + "!!!");
  try {
    if constexpr (std::is_same_v<Value, std::string>) {
      key->WriteString(name, value);
    } else {
      key->WriteInteger(name, value);
    }
  } catch (const RegistryError& error) {
    NoteFailure(error.what());
    return TellFailure();
  }
  failure_.clear();
  failure_told_.Rearm();
  return true;
}

// The same reason met again, by a reader of the fade-in every 20 ms for one, is not news.
void ConfigStore::NoteFailure(const std::string& reason) {
  if (reason == failure_) return;
  failure_ = reason;
  failure_told_.Rearm();
  debug_.Write(reason);
}

// The user learns of the failure from the first write it stops; later ones go quietly.
bool ConfigStore::TellFailure() {
  if (!failure_told_.Now()) return false;
  throw RegistryError(failure_);
}

}  // namespace tavimora
