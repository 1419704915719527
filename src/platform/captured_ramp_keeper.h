#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display_gamma.h"

namespace tavimora {

// The ramp one display showed when this program first captured it.
struct KeptCapture {
  DisplayId display = 0;
  GammaRamp ramp;

  bool operator==(const KeptCapture&) const = default;
};

// Far more displays than any machine drives: more captures are not kept, and bytes that hold
// more are not this program's.
inline constexpr std::size_t kMaxKeptCaptures = 64;
inline constexpr std::size_t kKeptCaptureSize = 8 + sizeof(GammaRamp);
inline constexpr std::size_t kKeptCaptureHeaderSize = 12;
inline constexpr std::size_t kMaxKeptCapturesSize = kMaxKeptCaptures * kKeptCaptureSize;
inline constexpr std::size_t kMaxKeptCaptureFileSize =
    kKeptCaptureHeaderSize + kMaxKeptCapturesSize;

// The one form of the kept captures, for every keeper to store as it is (the program's
// filter/kept_captures.cpp). All little-endian: for each display its id (8 bytes) and its
// ramp (768 words: red, green, blue), the first kMaxKeptCaptures only.
std::string EncodeKeptCaptures(const std::vector<KeptCapture>& captures);
// The captures of such bytes, or of the one ramp alone that earlier versions kept (for no
// display in particular: display 0); nothing for any other bytes.
std::vector<KeptCapture> DecodeKeptCaptures(std::string_view bytes);
// The same bytes behind a header that marks a file of its own as this program's: the magic
// "TVMRAMP" with its zero, the version (2; version 1 held one ramp alone) and the count.
std::string EncodeKeptCaptureFile(const std::vector<KeptCapture>& captures);
std::vector<KeptCapture> DecodeKeptCaptureFile(std::string_view bytes);

// Keeps the ramps captured from the displays for the rest of the login session, so that a
// start after a crash, or a display that comes back, can tell the display's own ramp from one
// this program left behind. The place outlives the process that keeps them, whatever ends it.
class CapturedRampKeeper {
 public:
  virtual ~CapturedRampKeeper() = default;
  // Whether some place can hold the captures now, so that Load also knows what an earlier run
  // kept; false when none can (and why, on the debug output, once).
  virtual bool CanKeep() { return true; }
  // Nothing when nothing is kept; a capture from an older run may name display 0 for "unknown".
  virtual std::vector<KeptCapture> Load() = 0;
  virtual void Save(const std::vector<KeptCapture>& captures) = 0;
  // At a normal exit, once every display shows its own ramp again, no later start needs the
  // captures: a place that would outlive the login session drops them here. One that ends
  // with the session may keep them.
  virtual void Forget() {}
};

}  // namespace tavimora
