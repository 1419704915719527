#include "settings/config_store.h"

#include <type_traits>

namespace tavimora {
namespace {

constexpr std::int32_t kDefaultPos = 20;
constexpr std::int32_t kDefaultAutorun = 1;
constexpr const char* kMissingText = "null";

}  // namespace

std::int32_t ConfigStore::ReadPos() {
  const auto key = store_.OpenKey(kConfigKey, true);
  if (!key) return kDefaultPos;
  if (key->ValueExists("pos")) return key->ReadInteger("pos");
  debug_.Write("LoadPercent pos not exist!!!");
  return kDefaultPos;
}

std::int32_t ConfigStore::ReadAutorun() {
  const auto key = store_.OpenKey(kConfigKey, true);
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
  const auto key = store_.OpenKey(kConfigKey, true);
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
  const auto key = store_.OpenKey(kConfigKey, true);
  if (!key) return std::nullopt;
  if (key->ValueExists("uid")) {
    std::string uid = key->ReadString("uid");
    debug_.Write("GetRegUid:" + uid);
    return uid;
  }
  debug_.Write("GetRegUid uid not exist!!!");
  return kMissingText;
}

void ConfigStore::WritePos(std::int32_t level) { Write("pos", level); }
void ConfigStore::WriteAutorun(std::int32_t autorun) { Write("autorun", autorun); }
void ConfigStore::WriteCurrentVersion(const std::string& version) {
  Write("currentversion", version);
}
void ConfigStore::WriteUid(const std::string& uid) { Write("uid", uid); }

template <typename Value>
void ConfigStore::Write(const char* name, const Value& value) {
  const auto key = store_.OpenKey(kConfigKey, true);
  if (!key) return;  // a key that cannot be opened is skipped silently
  if (!key->ValueExists(name)) debug_.Write(std::string("created key ") + name + "!!!");
  if constexpr (std::is_same_v<Value, std::string>) {
    key->WriteString(name, value);
  } else {
    key->WriteInteger(name, value);
  }
}

}  // namespace tavimora
