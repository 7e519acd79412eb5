// SPDX-License-Identifier: GPL-2.0-or-later
#include "entry/nearest_single.h"

#include <cmath>
#include <cstdint>

namespace lokatrix {

namespace {

constexpr std::uint64_t kSignificandLow = std::uint64_t{1} << 23;
constexpr std::uint64_t kSignificandHigh = std::uint64_t{1} << 24;

// The single nearest to numerator / denominator, both below 2^32. The
// quotient is scaled by a power of two until it has the 24 bits of a single's
// significand; the remainder then decides the rounding exactly.
float NearestSingleOfRatio(std::uint64_t numerator, std::uint64_t denominator) {
  if (numerator == 0) return 0.0f;
  int exponent = 0;
  while (numerator < denominator * kSignificandLow) {
    numerator *= 2;
    --exponent;
  }
  while (numerator >= denominator * kSignificandHigh) {
    denominator *= 2;
    ++exponent;
  }
  std::uint64_t significand = numerator / denominator;
  const std::uint64_t twice_remainder = 2 * (numerator % denominator);
  if (twice_remainder > denominator || (twice_remainder == denominator && significand % 2 == 1)) {
    ++significand;
  }
  // Both fit a single exactly, so the result is rounded nowhere else.
  return std::ldexp(static_cast<float>(significand), exponent);
}

}  // namespace

float NearestSingle(std::string_view decimal) {
  std::uint64_t digits = 0;
  std::uint64_t scale = 1;
  bool after_point = false;
  for (const char character : decimal) {
    if (character == '.') {
      after_point = true;
      continue;
    }
    digits = digits * 10 + static_cast<std::uint64_t>(character - '0');
    if (after_point) scale *= 10;
  }
  return NearestSingleOfRatio(digits, scale);
}

}  // namespace lokatrix
