#pragma once

#include <cstddef>

#include "platform/display_gamma.h"

namespace tavimora {

constexpr int kMinFilterLevel = 0;
constexpr int kMaxFilterLevel = 100;

// The ramp of filter level `level` (0 to 100) computed from `captured`: at full strength red is
// scaled to 90 %, green to 75 % and blue to 50 %, linearly in between.
GammaRamp FilterRamp(const GammaRamp& captured, int level);

// Entry 0: the ramp captured from the display; entry 1 + k: the ramp of filter level k.
// Only the capture is stored. A level's ramp is computed from it when asked, in under a
// microsecond per change of level; 101 stored ramps would keep 155 kB per display resident
// all day for a dial that mostly rests. The level's ramp asked last is kept beside it: the
// check of the displays every few seconds asks for the same one all day, and computing it was
// nearly half of that check's own work. One thread uses a table.
class GammaTable {
 public:
  // Nothing captured: every entry is all zero.
  GammaTable() = default;
  explicit GammaTable(const GammaRamp& captured) : captured_(captured) {}

  // `entry` from 0 to 101.
  GammaRamp operator[](std::size_t entry) const;
  const GammaRamp& Captured() const { return captured_; }

 private:
  GammaRamp captured_{};
  mutable std::size_t last_entry_ = 0;  // 0 while no level's ramp was asked
  mutable GammaRamp last_ramp_{};
};

bool IsAllZero(const GammaRamp& ramp);

// Clamps a level that has no entry of its own to the nearest end of the table.
int ClampFilterLevel(int level);

}  // namespace tavimora
