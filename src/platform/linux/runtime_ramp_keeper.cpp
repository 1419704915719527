#include "platform/linux/runtime_ramp_keeper.h"

#include <string>

#include "platform/linux/atomic_file.h"
#include "platform/linux/instance_folder.h"
#include "platform/linux/read_file.h"
#include "platform/linux/xdg_paths.h"

namespace tavimora::linux_platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMagic("TVMRAMP", 8);  // the terminating zero included
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kHeaderSize = kMagic.size() + 2;
constexpr std::size_t kFileSize = kHeaderSize + sizeof(GammaRamp);

void AppendWord(std::string& out, std::uint16_t word) {
  out += static_cast<char>(word & 0xff);
  out += static_cast<char>(word >> 8);
}

std::uint16_t WordAt(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                    static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

}  // namespace

RuntimeRampKeeper::RuntimeRampKeeper(DebugOutput& debug)
    : folder_(InstanceFolder()), debug_(debug) {}

RuntimeRampKeeper::RuntimeRampKeeper(fs::path folder, DebugOutput& debug)
    : folder_(std::move(folder)), debug_(debug) {}

std::string RuntimeRampKeeper::Encode(const GammaRamp& ramp) {
  std::string bytes(kMagic);
  AppendWord(bytes, kVersion);
  for (const auto* channel : {&ramp.red, &ramp.green, &ramp.blue}) {
    for (const std::uint16_t value : *channel) AppendWord(bytes, value);
  }
  return bytes;
}

std::optional<GammaRamp> RuntimeRampKeeper::Decode(std::string_view bytes) {
  if (bytes.size() != kFileSize || bytes.substr(0, kMagic.size()) != kMagic ||
      WordAt(bytes, kMagic.size()) != kVersion) {
    return std::nullopt;
  }
  GammaRamp ramp;
  std::size_t offset = kHeaderSize;
  for (auto* channel : {&ramp.red, &ramp.green, &ramp.blue}) {
    for (std::uint16_t& value : *channel) {
      value = WordAt(bytes, offset);
      offset += 2;
    }
  }
  return ramp;
}

std::optional<GammaRamp> RuntimeRampKeeper::Load() {
  // In /tmp anybody could have put a folder there with a file for us to trust.
  if (MakeOwnedPrivateFolder(folder_)) return std::nullopt;
  std::string bytes;
  if (ReadWholeFile(FilePath(), kFileSize, bytes)) return std::nullopt;
  return Decode(bytes);
}

void RuntimeRampKeeper::Save(const GammaRamp& captured) {
  if (const std::error_code error = MakeOwnedPrivateFolder(folder_)) {
    debug_.Write("Could not keep the captured gamma ramp in " + folder_.string() + ": " +
                 error.message());
    return;
  }
  // Dies with the session, and a torn file after a crash fails Decode: no disk to wait for.
  if (const std::error_code write_error =
          WriteFileAtomically(FilePath(), Encode(captured), 0600, Durability::kSessionOnly)) {
    debug_.Write("Could not keep the captured gamma ramp in " + FilePath().string() + ": " +
                 write_error.message());
  }
}

}  // namespace tavimora::linux_platform
