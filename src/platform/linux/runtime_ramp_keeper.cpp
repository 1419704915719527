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

constexpr std::string_view kMagic("TVMRAMP", 8);  // the terminating zero included
// Version 1 held one ramp of a display unknown; version 2 a count and one id and ramp each.
constexpr std::uint16_t kSingleRampVersion = 1;
constexpr std::uint16_t kVersion = 2;
constexpr std::size_t kHeaderSize = kMagic.size() + 2;
constexpr std::size_t kRampSize = sizeof(GammaRamp);
constexpr std::size_t kCaptureSize = 8 + kRampSize;
// Far more CRTCs than any graphics card drives; a longer file is not ours.
constexpr std::size_t kMaxCaptures = 64;
constexpr std::size_t kMaxFileSize = kHeaderSize + 2 + kMaxCaptures * kCaptureSize;

void AppendWord(std::string& out, std::uint16_t word) {
  out += static_cast<char>(word & 0xff);
  out += static_cast<char>(word >> 8);
}

std::uint16_t WordAt(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                    static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

void AppendRamp(std::string& out, const GammaRamp& ramp) {
  for (const auto* channel : {&ramp.red, &ramp.green, &ramp.blue}) {
    for (const std::uint16_t value : *channel) AppendWord(out, value);
  }
}

GammaRamp RampAt(std::string_view bytes, std::size_t offset) {
  GammaRamp ramp;
  for (auto* channel : {&ramp.red, &ramp.green, &ramp.blue}) {
    for (std::uint16_t& value : *channel) {
      value = WordAt(bytes, offset);
      offset += 2;
    }
  }
  return ramp;
}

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
  if (!no_place_told_) {
    no_place_told_ = true;
    debug_.Write("Could not keep the captured gamma ramps in any folder (" + unusable +
                 "). Make sure " + folders_.front().string() +
                 " is a folder of yours that only you can open (chmod 700), or remove it, and "
                 "start the program again.");
  }
  return false;
}

std::string RuntimeRampKeeper::Encode(const std::vector<KeptCapture>& captures) {
  std::string bytes(kMagic);
  AppendWord(bytes, kVersion);
  AppendWord(bytes, static_cast<std::uint16_t>(captures.size()));
  for (const KeptCapture& capture : captures) {
    for (int shift = 0; shift < 64; shift += 16) {
      AppendWord(bytes, static_cast<std::uint16_t>(capture.display >> shift));
    }
    AppendRamp(bytes, capture.ramp);
  }
  return bytes;
}

std::vector<KeptCapture> RuntimeRampKeeper::Decode(std::string_view bytes) {
  if (bytes.size() < kHeaderSize + 2 || bytes.substr(0, kMagic.size()) != kMagic) return {};
  const std::uint16_t version = WordAt(bytes, kMagic.size());
  if (version == kSingleRampVersion && bytes.size() == kHeaderSize + kRampSize) {
    return {{0, RampAt(bytes, kHeaderSize)}};
  }
  const std::size_t count = WordAt(bytes, kHeaderSize);
  if (version != kVersion || count > kMaxCaptures ||
      bytes.size() != kHeaderSize + 2 + count * kCaptureSize) {
    return {};
  }
  std::vector<KeptCapture> captures(count);
  std::size_t offset = kHeaderSize + 2;
  for (KeptCapture& capture : captures) {
    for (int shift = 0; shift < 64; shift += 16, offset += 2) {
      capture.display |= static_cast<DisplayId>(WordAt(bytes, offset)) << shift;
    }
    capture.ramp = RampAt(bytes, offset);
    offset += kRampSize;
  }
  return captures;
}

std::vector<KeptCapture> RuntimeRampKeeper::Load() {
  for (const fs::path& folder : UsableFolders()) {
    std::string bytes;
    if (ReadWholeFile(folder / kFileName, kMaxFileSize, bytes)) continue;
    if (std::vector<KeptCapture> captures = Decode(bytes); !captures.empty()) return captures;
  }
  return {};
}

void RuntimeRampKeeper::Save(const std::vector<KeptCapture>& captures) {
  std::string unusable;
  for (const fs::path& folder : UsableFolders(&unusable)) {
    // Dies with the session in the runtime folder, and a torn file after a crash fails Decode:
    // no disk to wait for.
    if (const std::error_code error = WriteFileAtomically(folder / kFileName, Encode(captures),
                                                          0600, Durability::kSessionOnly)) {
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
