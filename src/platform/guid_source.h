#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace tavimora {

// A fresh random GUID: its first field, second and third fields and eight last bytes.
struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};
};

class GuidSource {
 public:
  virtual ~GuidSource() = default;
  virtual std::optional<Guid> NewGuid() = 0;  // nullopt when the system cannot make one
};

}  // namespace tavimora
