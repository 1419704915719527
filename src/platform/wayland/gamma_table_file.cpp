/*
 * Packs a gamma ramp into the anonymous memory file a wlroots compositor reads: red, green and
 * blue are resampled one after another into one table of 3 × size entries, which is written out
 * and its offset rewound.
 */
#include "platform/wayland/gamma_table_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <span>
#include <vector>

#include "platform/linux/gamma_resampling.h"

namespace tavimora::wayland_platform {
namespace {

bool WriteAll(int fd, std::span<const std::uint16_t> values) {
  const auto* bytes = reinterpret_cast<const char*>(values.data());
  std::size_t left = values.size_bytes();
  while (left > 0) {
    const ssize_t written = ::write(fd, bytes, left);
    // Retried when a signal cut the write short; any other failure, or a write of zero bytes,
    // gives up.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

linux_platform::UniqueFd GammaTableFile(const GammaRamp& ramp, std::uint32_t size) {
  std::vector<std::uint16_t> table(3 * static_cast<std::size_t>(size));
  const std::span<std::uint16_t> curves(table);
  linux_platform::RampToCurve(ramp.red, curves.subspan(0, size));
  linux_platform::RampToCurve(ramp.green, curves.subspan(size, size));
  // With size 256, blue fills entries 512 to 767.
  linux_platform::RampToCurve(ramp.blue, curves.subspan(2 * static_cast<std::size_t>(size), size));
  linux_platform::UniqueFd file(memfd_create("tavimora-gamma", MFD_CLOEXEC));
  if (!file || !WriteAll(file.Get(), curves) || lseek(file.Get(), 0, SEEK_SET) != 0) return {};
  return file;
}

}  // namespace tavimora::wayland_platform
