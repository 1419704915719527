#pragma once

#include "platform/display_gamma.h"

namespace tavimora {

// Displays keep fewer than the 16 bits of a ramp value (Wine's VidMode ramp keeps the high
// byte, much hardware 10 bits) and show what they kept when read. A ramp counts as shown when
// it reads back equal at the display's precision: the low bits it drops are not compared.

// No display keeps fewer than 8 bits of a ramp of 256 entries; comparing fewer than 8 would
// let a ramp of a weak level pass for the ramp it was computed from.
constexpr int kMaxLostBits = 8;

// The ramp that tells a display's precision when set and read back: each value of `around`
// keeps its high byte and takes that byte with its top bit flipped as its low byte. A display
// that drops low bits shows a difference (128 where it keeps 8 bits), the probe never falls
// where `around` rises (some systems refuse a falling ramp), and no value moves by a visible
// 1/256.
GammaRamp PrecisionProbe(const GammaRamp& around);

// How many low bits a display drops that was sent `sent` and reads `shown`: the width of the
// largest difference, at most kMaxLostBits.
int LostBits(const GammaRamp& sent, const GammaRamp& shown);

// Whether a display dropping `lost_bits` low bits that reads `shown` shows `sent`: every value
// lies within one step of its precision, whether the display truncates or rounds.
bool ShowsAtPrecision(const GammaRamp& shown, const GammaRamp& sent, int lost_bits);

// `ramp` with the brightest blue one step of the display's precision closer to the identity:
// the change least visible (blue counts least in brightness, and for a moment only), yet one a
// display that ignores a ramp equal to the last must take, and one a range check that allowed
// `ramp` allows too.
GammaRamp NudgedRamp(const GammaRamp& ramp, int lost_bits);

}  // namespace tavimora
