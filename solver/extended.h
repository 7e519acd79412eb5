// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <compare>
#include <cstdint>

// Extended precision of the program's own: a sign, a 64-bit significand and a
// wide exponent, with +, -, *, / and square root rounded to nearest (ties to
// even) at 64 bits. It gives the same bits as the x87 80-bit format on every
// compiler, also where long double is only a double (MSVC) or a 113-bit
// format (ARM).
//
// The exponent is wide enough that nothing the solver computes from singles
// overflows or underflows; only beyond 2^(+-kExtendedExponentLimit) does a
// result become infinite or zero.

namespace lokatrix {

inline constexpr std::int32_t kExtendedExponentLimit = 1 << 24;

struct Extended {
  enum class Kind : std::uint8_t { kZero, kFinite, kInfinite, kNaN };
  Kind kind = Kind::kZero;
  bool negative = false;
  // For a finite value: value = significand * 2^(exponent - 63), with the top
  // bit of the significand set, so 1.0 has exponent 0.
  std::int32_t exponent = 0;
  std::uint64_t significand = 0;
};

// Exact conversions: every single and every double is an extended value.
inline Extended ExtendedFromFloat(float value);
inline Extended ExtendedFromDouble(double value);

// Rounds to the nearest single, ties to even, in one step: too large values
// become infinite, tiny ones subnormal or zero.
float FloatFromExtended(Extended value);

inline Extended operator+(Extended a, Extended b);
inline Extended operator-(Extended a, Extended b);
inline Extended operator*(Extended a, Extended b);
Extended operator/(Extended a, Extended b);
inline Extended operator-(Extended a);
Extended Sqrt(Extended value);
// Rounds toward minus infinity to a whole number; exact.
Extended Floor(Extended value);

bool IsFinite(Extended value);
bool IsNaN(Extended value);

// Numeric comparison: +0 equals -0, a NaN is unordered with everything.
inline std::partial_ordering operator<=>(Extended a, Extended b);
inline bool operator==(Extended a, Extended b);

}  // namespace lokatrix

#include "solver/extended_operators.h"
