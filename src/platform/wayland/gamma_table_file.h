#pragma once

#include <cstdint>

#include "platform/display_gamma.h"
#include "platform/linux/unique_fd.h"

namespace tavimora::wayland_platform {

// The most entries per channel taken from a compositor: real hardware keeps up to 4096, and
// a larger claim would only make each upload a large file.
inline constexpr std::uint32_t kMaxGammaSize = 65536;

// A file in memory with the curves a wlroots compositor reads: red, green and blue after one
// another, each `size` 16-bit values in the machine's byte order, `ramp` resampled to that
// length, and the file's offset at its start (some compositors read() rather than pread()).
// Invalid when no such file could be made. `size` lies within 2..kMaxGammaSize.
linux_platform::UniqueFd GammaTableFile(const GammaRamp& ramp, std::uint32_t size);

}  // namespace tavimora::wayland_platform
