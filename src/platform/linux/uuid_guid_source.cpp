/*
 * Draws 16 random bytes from libuuid and splits them into the Guid fields, reading the first three
 * fields as big-endian numbers.
 */
#include "platform/linux/uuid_guid_source.h"

#include <uuid/uuid.h>

#include <algorithm>

namespace tavimora::linux_platform {
namespace {

// The textual form reads the first three fields as big-endian numbers.
std::uint32_t BigEndian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  // Shifts each byte in from the right: bytes 0x12 0x34 with count 2 give 0x1234.
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

}  // namespace

std::optional<Guid> UuidGuidSource::NewGuid() {
  uuid_t bytes;
  uuid_generate_random(bytes);
  Guid guid;
  guid.data1 = BigEndian(bytes, 4);
  guid.data2 = static_cast<std::uint16_t>(BigEndian(bytes + 4, 2));
  guid.data3 = static_cast<std::uint16_t>(BigEndian(bytes + 6, 2));
  // The last eight bytes are copied in their stored order, with no reordering.
  std::copy(bytes + 8, bytes + 16, guid.data4.begin());
  return guid;
}

}  // namespace tavimora::linux_platform
