#include "filter/extended_float.h"

#include <bit>
#include <cassert>
#include <cmath>

namespace tavimora {
namespace {

// 128-bit unsigned arithmetic in two halves, so that no compiler extension is needed.
struct Wide {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

// Schoolbook product from four 32 x 32-bit products; middle adds three values below 2^32, which
// cannot overflow, and its carry goes into high.
Wide Multiply64(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_lo = a & 0xFFFFFFFFu, a_hi = a >> 32;
  const std::uint64_t b_lo = b & 0xFFFFFFFFu, b_hi = b >> 32;
  const std::uint64_t lo_lo = a_lo * b_lo;
  const std::uint64_t hi_lo = a_hi * b_lo;
  const std::uint64_t lo_hi = a_lo * b_hi;
  const std::uint64_t hi_hi = a_hi * b_hi;
  const std::uint64_t middle = (lo_lo >> 32) + (hi_lo & 0xFFFFFFFFu) + (lo_hi & 0xFFFFFFFFu);
  return {hi_hi + (hi_lo >> 32) + (lo_hi >> 32) + (middle >> 32),
          (middle << 32) | (lo_lo & 0xFFFFFFFFu)};
}

// The borrow from the low words is taken from high; a must be at least b.
Wide Subtract(Wide a, Wide b) {
  return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
}

Wide ShiftLeft(Wide value, int shift) {
  // Shifts of 0 and of 64 or more are handled apart, since shifting a 64-bit word by 64 is
  // undefined.
  if (shift == 0) return value;
  if (shift >= 64) return {value.low << (shift - 64), 0};
  return {(value.high << shift) | (value.low >> (64 - shift)), value.low << shift};
}

// Shifts right, folding every bit that falls off into `sticky`.
Wide ShiftRightSticky(Wide value, int shift, bool& sticky) {
  if (shift == 0) return value;
  if (shift >= 128) {
    sticky = sticky || value.high != 0 || value.low != 0;
    return {};
  }
  if (shift >= 64) {
    const int s = shift - 64;
    const std::uint64_t lost_high = s == 0 ? 0 : value.high & ((std::uint64_t{1} << s) - 1);
    sticky = sticky || value.low != 0 || lost_high != 0;
    return {0, s == 0 ? value.high : value.high >> s};
  }
  sticky = sticky || (value.low & ((std::uint64_t{1} << shift) - 1)) != 0;
  return {value.high >> shift, (value.low >> shift) | (value.high << (64 - shift))};
}

}  // namespace

ExtendedFloat ExtendedFloat::Round(std::uint64_t high, std::uint64_t low, int exponent,
                                   bool sticky) {
  if (high == 0 && low == 0) return {};
  Wide wide{high, low};
  // Counts leading zeros across all 128 bits. After the shift, wide.high holds the top 64 bits,
  // and the exponent moves so that the value stays the same.
  const int zeros = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(low);
  wide = ShiftLeft(wide, zeros);
  exponent = exponent - zeros + 64;
  std::uint64_t significand = wide.high;
  const std::uint64_t half = std::uint64_t{1} << 63;
  // Exactly half rounds up when bits below low were lost, since the true value then lies above
  // half; otherwise it rounds up only when the kept significand is odd.
  const bool round_up =
      wide.low > half || (wide.low == half && (sticky || (significand & 1) != 0));
  if (round_up && ++significand == 0) {  // carried out of the top bit
    significand = half;
    ++exponent;
  }
  return {significand, exponent};
}

ExtendedFloat ExtendedFloat::FromParts(std::uint64_t significand, int exponent) {
  return Round(0, significand, exponent, false);
}

ExtendedFloat ExtendedFloat::FromInt(std::uint64_t value) { return FromParts(value, 0); }

ExtendedFloat ExtendedFloat::FromDouble(double value) {
  assert(value >= 0 && std::isfinite(value));
  if (value == 0) return {};
  int exponent = 0;
  const double fraction = std::frexp(value, &exponent);  // value = fraction x 2^exponent
  // frexp gives a fraction in [1/2, 1), so this lies in [2^63, 2^64) and, with 53 significant
  // bits, converts exactly: 1.0 becomes 2^63 x 2^-63.
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  return FromParts(significand, exponent - 64);
}

ExtendedFloat ExtendedFloat::NearestToHundredth() {
  // 2^70 / 100 = 11805916207174113034.24, so the nearest 64-bit significand rounds down.
  return FromParts(11805916207174113034ull, -70);
}

ExtendedFloat operator*(ExtendedFloat a, ExtendedFloat b) {
  if (a.IsZero() || b.IsZero()) return {};
  // Two normalised significands multiply to between 2^126 and 2^128, so Round shifts the product
  // by at most one bit.
  const Wide product = Multiply64(a.significand_, b.significand_);
  return ExtendedFloat::Round(product.high, product.low, a.exponent_ + b.exponent_, false);
}

ExtendedFloat operator-(ExtendedFloat a, ExtendedFloat b) {
  if (b.IsZero()) return a;
  assert(a.exponent_ > b.exponent_ ||
         (a.exponent_ == b.exponent_ && a.significand_ >= b.significand_));
  // Both significands sit in the upper half of 128 bits, b shifted to a's scale; the lower
  // half holds exact guard bits.
  bool sticky = false;
  // A large exponent gap moves b wholly into the guard word or past it into sticky.
  const Wide shifted_b = ShiftRightSticky({b.significand_, 0}, a.exponent_ - b.exponent_, sticky);
  Wide difference = Subtract({a.significand_, 0}, shifted_b);
  // Bits of b that fell off make the true difference a hair smaller than the one computed.
  if (sticky) difference = Subtract(difference, {0, 1});
  return ExtendedFloat::Round(difference.high, difference.low, a.exponent_ - 64, sticky);
}

double ExtendedFloat::ToDouble() const {
  if (IsZero()) return 0.0;
  // These are the 11 bits a double cannot keep; 0x400 is half their range, and a tie goes to an
  // even top. A significand of 2^63 with exponent -63 gives top 2^52 and exponent -52, that is
  // 1.0.
  const std::uint64_t rest = significand_ & 0x7FF;
  std::uint64_t top = significand_ >> 11;
  int exponent = exponent_ + 11;
  if (rest > 0x400 || (rest == 0x400 && (top & 1) != 0)) {
    // All ones rounded up reach 2^53, one bit too wide, so the value is halved and the exponent
    // raised.
    if (++top == (std::uint64_t{1} << 53)) {
      top >>= 1;
      ++exponent;
    }
  }
  return std::ldexp(static_cast<double>(top), exponent);
}

std::int64_t ExtendedFloat::Truncated() const {
  // An exponent of -64 or less leaves the value below 1, since the significand is below 2^64.
  if (IsZero() || exponent_ <= -64) return 0;
  if (exponent_ >= 0) return static_cast<std::int64_t>(significand_ << exponent_);
  return static_cast<std::int64_t>(significand_ >> -exponent_);
}

}  // namespace tavimora
