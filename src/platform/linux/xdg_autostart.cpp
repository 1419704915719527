#include "platform/linux/xdg_autostart.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/linux/atomic_file.h"
#include "platform/linux/desktop_entry.h"
#include "platform/linux/read_file.h"
#include "platform/linux/xdg_paths.h"

namespace tavimora::linux_platform {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kEntryMode = 0644;

class AutostartFolder : public RunKey {
 public:
  AutostartFolder(fs::path entry, DebugOutput& debug) : entry_(std::move(entry)), debug_(debug) {}

  // An entry that desktops would refuse is not written at all.
  void SetEntry(const std::string& program_path) override {
    if (const auto reason = WhyNoEntryCanStart(program_path)) {
      // The path itself stays out of the text: it may hold bytes no message should carry.
      throw AutostartError("Tavimora cannot start at login from where it is now: " + *reason +
                           ", which desktops cannot start. Move the program to a folder with a "
                           "plain name, then turn the switch on again.");
    }
    const std::string entry = AutostartEntryFor(program_path);
    // Every start asks for the entry until the user chooses; one that is already there as it
    // would be written stays, without a write that waits for the disk.
    std::string present;
    if (!ReadWholeFile(entry_, entry.size(), present) && present == entry) return;
    if (const std::error_code error = WriteFileAtomically(entry_, entry, kEntryMode)) {
      throw AutostartError("Could not write the autostart entry " + entry_.string() + ": " +
                           error.message() + ". " + std::string(AdviceFor(error)));
    }
  }

  void DeleteEntry() override {
    if (::unlink(entry_.c_str()) != 0 && errno != ENOENT) {
      debug_.Write("Could not remove the autostart entry " + entry_.string() + ": " +
                   std::strerror(errno));
    }
  }

 private:
  fs::path entry_;
  DebugOutput& debug_;
};

}  // namespace

std::string ProgramPathFromExeLink(const fs::path& link_target) {
  constexpr std::string_view kReplaced = " (deleted)";
  std::string path = link_target.string();
  std::error_code error;
  if (path.ends_with(kReplaced) && !fs::exists(link_target, error)) {
    path.resize(path.size() - kReplaced.size());
  }
  return path;
}

XdgAutostart::XdgAutostart(DebugOutput& debug) : XdgAutostart(ConfigHome() / "autostart", debug) {}

XdgAutostart::XdgAutostart(fs::path folder, DebugOutput& debug)
    : folder_(std::move(folder)), debug_(debug) {}

std::string XdgAutostart::ProgramPath() {
  std::error_code error;
  const fs::path path = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : ProgramPathFromExeLink(path);
}

std::unique_ptr<RunKey> XdgAutostart::OpenRunKey() {
  std::error_code error = MakePrivateFolders(folder_);
  if (!error && ::access(folder_.c_str(), W_OK | X_OK) != 0)
    error = {errno, std::generic_category()};
  if (error) {
    debug_.Write("Could not open the autostart folder " + folder_.string() + ": " +
                 error.message());
    return nullptr;
  }
  return std::make_unique<AutostartFolder>(EntryPath(), debug_);
}

}  // namespace tavimora::linux_platform
