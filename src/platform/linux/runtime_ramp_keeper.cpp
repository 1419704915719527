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

}  // namespace

RuntimeRampKeeper::RuntimeRampKeeper(DebugOutput& debug)
    : folder_(InstanceFolder()), debug_(debug) {}

RuntimeRampKeeper::RuntimeRampKeeper(fs::path folder, DebugOutput& debug)
    : folder_(std::move(folder)), debug_(debug) {}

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
  // In /tmp anybody could have put a folder there with a file for us to trust.
  if (MakeOwnedPrivateFolder(folder_)) return {};
  std::string bytes;
  if (ReadWholeFile(FilePath(), kMaxFileSize, bytes)) return {};
  return Decode(bytes);
}

void RuntimeRampKeeper::Save(const std::vector<KeptCapture>& captures) {
  if (const std::error_code error = MakeOwnedPrivateFolder(folder_)) {
    debug_.Write("Could not keep the captured gamma ramps in " + folder_.string() + ": " +
                 error.message());
    return;
  }
  // Dies with the session, and a torn file after a crash fails Decode: no disk to wait for.
  if (const std::error_code write_error =
          WriteFileAtomically(FilePath(), Encode(captures), 0600, Durability::kSessionOnly)) {
    debug_.Write("Could not keep the captured gamma ramps in " + FilePath().string() + ": " +
                 write_error.message());
  }
}

}  // namespace tavimora::linux_platform
