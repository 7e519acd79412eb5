// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <cstring>

#include "solver/extended.h"
#include "solver/extended_arithmetic.h"

#if LOKATRIX_X87_LONG_DOUBLE

// Moves values between Extended and the x87 80-bit format bit for bit: a
// 64-bit significand with its leading bit, then 15 exponent bits biased by
// 16383 and the sign.

namespace lokatrix {

inline long double LongDoubleFromExtended(Extended v) {
  std::uint64_t significand = 0;
  std::uint16_t sign_and_exponent = v.negative ? 0x8000 : 0;
  switch (v.kind) {
    case Extended::Kind::kZero:
      break;
    case Extended::Kind::kInfinite:
      significand = std::uint64_t{1} << 63;
      sign_and_exponent |= 0x7FFF;
      break;
    case Extended::Kind::kNaN:
      significand = std::uint64_t{3} << 62;
      sign_and_exponent |= 0x7FFF;
      break;
    case Extended::Kind::kFinite:
      significand = v.significand;
      sign_and_exponent |= static_cast<std::uint16_t>(v.exponent + 16383);
      break;
  }
  long double result = 0;
  std::memcpy(&result, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<unsigned char*>(&result) + 8, &sign_and_exponent, 2);
  return result;
}

// Only for normal, zero, infinite and NaN values, which is all that
// arithmetic on such values gives within the exponents sampled.
inline Extended ExtendedFromLongDouble(long double value) {
  std::uint64_t significand = 0;
  std::uint16_t sign_and_exponent = 0;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&sign_and_exponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
  const bool negative = (sign_and_exponent & 0x8000) != 0;
  const int biased = sign_and_exponent & 0x7FFF;
  if (biased == 0x7FFF) {
    if ((significand << 1) != 0) return {Extended::Kind::kNaN, false, 0, 0};
    return {Extended::Kind::kInfinite, negative, 0, 0};
  }
  if (significand == 0) return {Extended::Kind::kZero, negative, 0, 0};
  return {Extended::Kind::kFinite, negative, biased - 16383, significand};
}

}  // namespace lokatrix

#endif
