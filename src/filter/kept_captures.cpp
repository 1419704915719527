// The kept captures' bytes (declared with the keepers in platform/captured_ramp_keeper.h), so
// that every keeper stores the same form and none decides anything about it.
#include <algorithm>

#include "platform/captured_ramp_keeper.h"

namespace tavimora {
namespace {

// Eight bytes with the terminating zero; the header is this magic, a version word and a count
// word, as the static_assert checks.
constexpr std::string_view kMagic("TVMRAMP", 8);  // the terminating zero included
// A version 1 file holds one ramp of no named display, with no count.
constexpr std::uint16_t kSingleRampVersion = 1;
constexpr std::uint16_t kVersion = 2;
static_assert(kKeptCaptureHeaderSize == kMagic.size() + 2 + 2);

// Little-endian: 0x1234 is written as 0x34, then 0x12.
void AppendWord(std::string& out, std::uint16_t word) {
  out += static_cast<char>(word & 0xff);
  out += static_cast<char>(word >> 8);
}

std::uint16_t WordAt(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                    static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// Red, then green, then blue, each value as one word; RampAt reads back in the same order.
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

// Captures past kMaxKeptCaptures are left out of both the count and the bytes.
std::size_t KeptCount(const std::vector<KeptCapture>& captures) {
  return std::min(captures.size(), kMaxKeptCaptures);
}

}  // namespace

std::string EncodeKeptCaptures(const std::vector<KeptCapture>& captures) {
  std::string bytes;
  bytes.reserve(KeptCount(captures) * kKeptCaptureSize);
  for (std::size_t i = 0; i < KeptCount(captures); ++i) {
    // The display id goes first as four words, lowest first, and the ramp follows it.
    for (int shift = 0; shift < 64; shift += 16) {
      AppendWord(bytes, static_cast<std::uint16_t>(captures[i].display >> shift));
    }
    AppendRamp(bytes, captures[i].ramp);
  }
  return bytes;
}

std::vector<KeptCapture> DecodeKeptCaptures(std::string_view bytes) {
  // A body exactly one ramp long has no display id and comes back as display 0. ScreenFilter
  // compares a display-0 capture with every display and then drops it.
  if (bytes.size() == sizeof(GammaRamp)) return {{0, RampAt(bytes, 0)}};
  // A body that is not whole records, or is longer than the limit, yields nothing rather than part
  // of a list.
  if (bytes.size() % kKeptCaptureSize != 0 || bytes.size() > kMaxKeptCapturesSize) return {};
  // Each display starts at 0, so its words can be ORed in.
  std::vector<KeptCapture> captures(bytes.size() / kKeptCaptureSize);
  std::size_t offset = 0;
  for (KeptCapture& capture : captures) {
    for (int shift = 0; shift < 64; shift += 16, offset += 2) {
      capture.display |= static_cast<DisplayId>(WordAt(bytes, offset)) << shift;
    }
    capture.ramp = RampAt(bytes, offset);
    offset += sizeof(GammaRamp);
  }
  return captures;
}

std::string EncodeKeptCaptureFile(const std::vector<KeptCapture>& captures) {
  std::string bytes(kMagic);
  AppendWord(bytes, kVersion);
  AppendWord(bytes, static_cast<std::uint16_t>(KeptCount(captures)));
  return bytes + EncodeKeptCaptures(captures);
}

std::vector<KeptCapture> DecodeKeptCaptureFile(std::string_view bytes) {
  // Version 1: the magic, the version and the one ramp, with no count between.
  const std::size_t single_ramp_size = kMagic.size() + 2 + sizeof(GammaRamp);
  if (bytes.size() < kMagic.size() + 2 || bytes.substr(0, kMagic.size()) != kMagic) return {};
  const std::uint16_t version = WordAt(bytes, kMagic.size());
  // A version 1 file must have exactly the single-ramp length; any other length fails the version
  // test below.
  if (version == kSingleRampVersion && bytes.size() == single_ramp_size) {
    return DecodeKeptCaptures(bytes.substr(kMagic.size() + 2));
  }
  if (version != kVersion || bytes.size() < kKeptCaptureHeaderSize) return {};
  const std::string_view records = bytes.substr(kKeptCaptureHeaderSize);
  const std::size_t count = WordAt(bytes, kMagic.size() + 2);
  // The count must match the records exactly, so a cut or padded file gives an empty list.
  if (records.size() != count * kKeptCaptureSize) return {};
  return DecodeKeptCaptures(records);
}

}  // namespace tavimora
