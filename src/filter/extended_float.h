#pragma once

#include <cstdint>

namespace tavimora {

// A non-negative binary floating-point number with a 64-bit significand, rounding to nearest
// with ties to even: the arithmetic of the x87 extended format. The filter's factors are
// truncated right after they are applied, where a result a hair below a whole number decides
// the last unit, so every compiler must round exactly as that format does, including those
// whose long double is plain double precision.
class ExtendedFloat {
 public:
  constexpr ExtendedFloat() = default;

  static ExtendedFloat FromDouble(double value);  // value >= 0
  static ExtendedFloat FromInt(std::uint64_t value);
  // significand x 2^exponent, rounded to 64 significant bits.
  static ExtendedFloat FromParts(std::uint64_t significand, int exponent);

  // The extended value nearest to 1/100, as the x87 loads the literal 0.01.
  static ExtendedFloat NearestToHundredth();

  friend ExtendedFloat operator*(ExtendedFloat a, ExtendedFloat b);
  // Requires a >= b.
  friend ExtendedFloat operator-(ExtendedFloat a, ExtendedFloat b);

  double ToDouble() const;            // rounded to nearest, ties to even
  std::int64_t Truncated() const;     // toward zero; the value must fit
  bool IsZero() const { return significand_ == 0; }

 private:
  friend class ExtendedFactor;  // reads the parts to multiply many values by one factor

  constexpr ExtendedFloat(std::uint64_t significand, int exponent)
      : significand_(significand), exponent_(exponent) {}

  // Rounds (high x 2^64 + low) x 2^exponent to 64 significant bits; `sticky` stands for
  // nonzero bits below `low`.
  static ExtendedFloat Round(std::uint64_t high, std::uint64_t low, int exponent, bool sticky);

  // Normalised: the top bit of a nonzero significand is set; value = significand_ x 2^exponent_.
  std::uint64_t significand_ = 0;
  int exponent_ = 0;
};

}  // namespace tavimora
