#include "platform/linux/settings_file_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/linux/atomic_file.h"
#include "platform/linux/read_file.h"
#include "platform/linux/xdg_paths.h"

namespace tavimora::linux_platform {
namespace {

namespace fs = std::filesystem;

// Far more than the few values the program keeps; a larger file is not ours.
constexpr std::size_t kMaxSettingsSize = 1024 * 1024;
constexpr mode_t kSettingsMode = 0600;
// Enough to find the lines a person mistyped; a file of no settings at all is not listed.
constexpr std::size_t kUnreadableLinesTold = 10;

class SettingsFileKey : public SettingsKey {
 public:
  SettingsFileKey(SettingsFileStore& store, SettingsDocument document, std::string path)
      : store_(store), document_(std::move(document)), path_(std::move(path)) {}

  bool ValueExists(const std::string& name) override { return Values().count(name) != 0; }

  std::int32_t ReadInteger(const std::string& name) override {
    return Find(name, ValueType::Dword).integer;
  }

  std::string ReadString(const std::string& name) override {
    const SettingsValue& value = Find(name, ValueType::String);
    return value.text;
  }

  void WriteInteger(const std::string& name, std::int32_t value) override {
    Write(name, {ValueType::Dword, value, {}});
  }

  void WriteString(const std::string& name, const std::string& value) override {
    Write(name, {ValueType::String, 0, value});
  }

 private:
  SettingsValues& Values() { return document_[path_]; }

  const SettingsValue& Find(const std::string& name, ValueType expected) {
    const auto it = Values().find(name);
    if (it == Values().end()) {
      throw RegistryError::Missing(name, "[" + path_ + "] of " + store_.FilePath().string());
    }
    // Texts are read alike whether or not they were marked for expansion.
    const bool text_as_text =
        expected == ValueType::String && it->second.type == ValueType::ExpandString;
    if (it->second.type != expected && !text_as_text) {
      throw RegistryError::WrongType(name, it->second.type, expected, store_.FilePath().string());
    }
    return it->second;
  }

  // The key keeps the old value when the file could not be replaced.
  void Write(const std::string& name, SettingsValue value) {
    SettingsDocument updated = document_;
    updated[path_][name] = std::move(value);
    store_.Save(updated);
    document_ = std::move(updated);
  }

  SettingsFileStore& store_;
  SettingsDocument document_;
  std::string path_;
};

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// settings.broken-<time>, with a counter when one of that second exists already.
fs::path FreeAsideName(const fs::path& file) {
  const std::string base = file.string() + ".broken-" + TimeStamp();
  fs::path candidate = base;
  struct stat info {};
  for (int n = 2; ::lstat(candidate.c_str(), &info) == 0; ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

// Read errors that say the file is none of ours, so that it goes aside like an unparseable one.
const char* NotOursReason(std::error_code error) {
  if (error == std::errc::file_too_large) return "it is larger than any settings file";
  if (error == std::errc::not_supported) return "it is not a regular file";
  return nullptr;
}

}  // namespace

SettingsFileStore::SettingsFileStore(DebugOutput& debug)
    : SettingsFileStore(ConfigHome() / "tavimora", debug) {}

SettingsFileStore::SettingsFileStore(fs::path folder, DebugOutput& debug)
    : folder_(std::move(folder)), file_(folder_ / "settings"), debug_(debug) {}

std::unique_ptr<SettingsKey> SettingsFileStore::OpenKey(const std::string& path, bool create) {
  if (!IsValidKeyPath(path)) throw RegistryError("'" + path + "' is not a settings key path.");
  // One stat when the folder is there, as at every reading tick of the fade-in, where making
  // sure of it would cost a system call per component of its path.
  std::error_code unused;
  if (create && !fs::is_directory(folder_, unused)) {
    if (const std::error_code error = MakePrivateFolders(folder_)) {
      throw RegistryError("Could not create the settings folder " + folder_.string() + ": " +
                          error.message() + ". " + std::string(AdviceFor(error)));
    }
  }
  SettingsDocument document = Load();
  if (document.count(path) == 0) {
    if (!create) return nullptr;
    for (const std::string& key : KeyAndParents(path)) document[key];
    Save(document);
  }
  return std::make_unique<SettingsFileKey>(*this, std::move(document), path);
}

void SettingsFileStore::Save(const SettingsDocument& document) {
  KeepUnreadableFile();
  if (const std::error_code error =
          WriteFileAtomically(file_, FormatSettings(document), kSettingsMode)) {
    throw RegistryError("Could not save the settings to " + file_.string() + ": " +
                        error.message() + ". " + std::string(AdviceFor(error)));
  }
}

SettingsDocument SettingsFileStore::Load() {
  std::string text;
  const std::error_code error = ReadWholeFile(file_, kMaxSettingsSize, text);
  if (error == std::errc::no_such_file_or_directory) return {};
  if (const char* reason = NotOursReason(error)) return MoveAside(reason);
  if (error) {
    // Never written over: what it holds is unknown, and may be the user's.
    throw RegistryError("The settings file " + file_.string() +
                        " cannot be read: " + error.message() +
                        ". Tavimora keeps no settings until it can: make sure it is a file "
                        "that you may read and write.");
  }
  ParsedSettings parsed = ParseSettings(text);
  if (parsed.unreadable.empty()) {
    unreadable_text_.clear();
  } else if (text != unreadable_text_) {
    // Said once per text, where the fade-in alone reads the file every 20 ms.
    unreadable_text_ = std::move(text);
    unreadable_kept_ = false;
    TellUnreadable(parsed.unreadable);
  }
  return std::move(parsed.document);
}

void SettingsFileStore::TellUnreadable(const std::vector<UnreadableLine>& lines) {
  const std::size_t told = std::min(lines.size(), kUnreadableLinesTold);
  for (std::size_t i = 0; i < told; ++i) {
    debug_.Write("The settings file " + file_.string() + " line " + std::to_string(lines[i].line) +
                 " cannot be read (" + lines[i].reason +
                 ") and is skipped; the other lines are read.");
  }
  if (lines.size() > told) {
    debug_.Write("The settings file " + file_.string() + ": " +
                 std::to_string(lines.size() - told) + " more lines cannot be read.");
  }
}

// The save writes only what was read: the file as the user left it goes aside first, once.
void SettingsFileStore::KeepUnreadableFile() {
  if (unreadable_text_.empty() || unreadable_kept_) return;
  const fs::path aside = FreeAsideName(file_);
  if (const std::error_code error = WriteFileAtomically(aside, unreadable_text_, kSettingsMode)) {
    throw RegistryError("The settings file " + file_.string() +
                        " has lines that cannot be read, and a copy of it could not be kept as " +
                        aside.string() + ": " + error.message() + ". " +
                        std::string(AdviceFor(error)));
  }
  unreadable_kept_ = true;
  debug_.Write("The settings file " + file_.string() +
               " has lines that cannot be read: it was kept as " + aside.string() +
               " before saving without them.");
}

SettingsDocument SettingsFileStore::MoveAside(const std::string& reason) {
  // A link goes aside as it is, never what it leads to: that may be a device or somebody
  // else's file, and the link is all that is needed to find it again.
  const fs::path aside = FreeAsideName(file_);
  if (::rename(file_.c_str(), aside.c_str()) != 0) {
    throw RegistryError("The settings file " + file_.string() + " cannot be read (" + reason +
                        ") and could not be moved aside: " + std::strerror(errno) +
                        ". Tavimora keeps no settings until the file is mended or removed.");
  }
  debug_.Write("The settings file " + file_.string() + " cannot be read (" + reason +
               "); it was moved to " + aside.string() +
               " and Tavimora starts with its default settings.");
  return {};
}

}  // namespace tavimora::linux_platform
