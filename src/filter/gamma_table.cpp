/*
 * Turns a display's captured ramp into the ramp of a filter level and serves GammaTable entries
 * from it. FilterRamp computes p = level x 0.01 in extended precision, rounded to a double. It
 * then forms 1 - 0.1p, 1 - 0.25p and 1 - 0.5p for red, green and blue, and applies each through
 * ExtendedFactor to every value of its channel.
 */
#include "filter/gamma_table.h"

#include <algorithm>

#include "filter/extended_factor.h"
#include "filter/extended_float.h"

namespace tavimora {

GammaRamp FilterRamp(const GammaRamp& captured, int level) {
  // p is held as a double, the factors and products keep the full 64-bit significand; the
  // truncation of results a hair below a whole number depends on it.
  const double p =
      (ExtendedFloat::FromInt(static_cast<unsigned>(level)) * ExtendedFloat::FromDouble(0.01))
          .ToDouble();
  const ExtendedFloat extended_p = ExtendedFloat::FromDouble(p);
  const ExtendedFloat one = ExtendedFloat::FromInt(1);
  const ExtendedFactor red(one - ExtendedFloat::FromDouble(0.1) * extended_p);
  const ExtendedFactor green(one - ExtendedFloat::FromDouble(0.25) * extended_p);
  const ExtendedFactor blue(one - ExtendedFloat::FromDouble(0.5) * extended_p);

  GammaRamp ramp;
  for (std::size_t j = 0; j < 256; ++j) {
    ramp.red[j] = red.TruncatedProduct(captured.red[j]);
    ramp.green[j] = green.TruncatedProduct(captured.green[j]);
    ramp.blue[j] = blue.TruncatedProduct(captured.blue[j]);
  }
  return ramp;
}

GammaRamp GammaTable::operator[](std::size_t entry) const {
  if (entry == 0) return captured_;
  // last_entry_ starts at 0, an entry never cached, so the first level asked is computed. Entry 1,
  // level 0, has factors of one and gives the capture's own values.
  if (entry != last_entry_) {
    last_ramp_ = FilterRamp(captured_, static_cast<int>(entry) - 1);
    last_entry_ = entry;
  }
  return last_ramp_;
}

bool IsAllZero(const GammaRamp& ramp) {
  const auto zero = [](std::uint16_t v) { return v == 0; };
  return std::all_of(ramp.red.begin(), ramp.red.end(), zero) &&
         std::all_of(ramp.green.begin(), ramp.green.end(), zero) &&
         std::all_of(ramp.blue.begin(), ramp.blue.end(), zero);
}

int ClampFilterLevel(int level) { return std::clamp(level, kMinFilterLevel, kMaxFilterLevel); }

}  // namespace tavimora
