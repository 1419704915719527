#include "platform/linux/runtime_ramp_keeper.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/linux/atomic_file.h"
#include "platform/linux/instance_folder.h"
#include "platform/linux/read_file.h"
#include "platform/linux/xdg_paths.h"

namespace tavimora::linux_platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFileName = "captured-ramp";

// The folder made ready as the instance guard makes its own: in /tmp anybody could have put a
// folder there with a file for us to trust.
std::error_code Prepare(const fs::path& folder) {
  std::error_code error = MakePrivateFolders(folder.parent_path());
  if (!error) error = MakeOwnedPrivateFolder(folder);
  if (!error && ::access(folder.c_str(), W_OK | X_OK) != 0) {
    error = std::error_code(errno, std::generic_category());
  }
  return error;
}

void AddReason(std::string& reasons, const fs::path& where, std::error_code error) {
  reasons += (reasons.empty() ? "" : "; ") + where.string() + ": " + error.message();
}

}  // namespace

RuntimeRampKeeper::RuntimeRampKeeper(DebugOutput& debug)
    : RuntimeRampKeeper(InstanceFolders(), debug) {}

RuntimeRampKeeper::RuntimeRampKeeper(std::vector<fs::path> folders, DebugOutput& debug)
    : folders_(std::move(folders)), debug_(debug) {}

std::vector<fs::path> RuntimeRampKeeper::UsableFolders(std::string* unusable) const {
  std::vector<fs::path> usable;
  for (const fs::path& folder : folders_) {
    if (const std::error_code error = Prepare(folder)) {
      if (unusable) AddReason(*unusable, folder, error);
    } else {
      usable.push_back(folder);
    }
  }
  return usable;
}

fs::path RuntimeRampKeeper::FilePath() const {
  const std::vector<fs::path> usable = UsableFolders();
  return (usable.empty() ? folders_.front() : usable.front()) / kFileName;
}

bool RuntimeRampKeeper::CanKeep() {
  std::string unusable;
  if (!UsableFolders(&unusable).empty()) return true;
  if (no_place_told_.Now()) {
    debug_.Write("Could not keep the captured gamma ramps in any folder (" + unusable +
                 "). Make sure " + folders_.front().string() +
                 " is a folder of yours that only you can open (chmod 700), or remove it, and "
                 "start the program again.");
  }
  return false;
}

std::vector<KeptCapture> RuntimeRampKeeper::Load() {
  for (const fs::path& folder : UsableFolders()) {
    std::string bytes;
    if (ReadWholeFile(folder / kFileName, kMaxKeptCaptureFileSize, bytes)) continue;
    std::vector<KeptCapture> captures = DecodeKeptCaptureFile(bytes);
    if (!captures.empty()) return captures;
  }
  return {};
}

void RuntimeRampKeeper::Save(const std::vector<KeptCapture>& captures) {
  std::string unusable;
  for (const fs::path& folder : UsableFolders(&unusable)) {
    // Dies with the session in the runtime folder, and a torn file after a crash is not read:
    // no disk to wait for.
    if (const std::error_code error = WriteFileAtomically(
            folder / kFileName, EncodeKeptCaptureFile(captures), 0600, Durability::kSessionOnly)) {
      AddReason(unusable, folder / kFileName, error);
      continue;
    }
    // A file an earlier run left in another folder would be read before this one, or after
    // this session, in place of the captures of this run.
    for (const fs::path& other : folders_) {
      std::error_code ignored;
      if (other != folder) fs::remove(other / kFileName, ignored);
    }
    return;
  }
  debug_.Write("Could not keep the captured gamma ramps (" + unusable + "). Make sure " +
               folders_.front().string() +
               " is a folder of yours that only you can open (chmod 700), or remove it.");
}

}  // namespace tavimora::linux_platform
