// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>
#include <utility>

#include "solver/extended.h"

// The parts of the Extended arithmetic that run at almost every step of a
// calculation: entering a single or a double constant, adding, subtracting,
// multiplying and comparing, and rounding a 128-bit result to 64 bits. They
// are inline so that a caller's sequence of operations compiles without a
// call per operation, and a constant enters as its bits already made. Included by
// solver/extended.h only.

namespace lokatrix {

namespace extended_detail {

using Kind = Extended::Kind;

inline constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// A 128-bit unsigned number in two halves; plain C++ has no portable one.
struct Wide {
  std::uint64_t high;
  std::uint64_t low;
};

inline bool IsZero(Wide w) { return w.high == 0 && w.low == 0; }

inline bool Less(Wide a, Wide b) { return a.high < b.high || (a.high == b.high && a.low < b.low); }

inline Wide Add(Wide a, Wide b, bool& carry) {
  Wide sum{a.high + b.high, a.low + b.low};
  if (sum.low < a.low) ++sum.high;
  carry = sum.high < a.high || (sum.high == a.high && sum.low < a.low);
  return sum;
}

// a - b for a >= b.
inline Wide Subtract(Wide a, Wide b) {
  Wide difference{a.high - b.high, a.low - b.low};
  if (a.low < b.low) --difference.high;
  return difference;
}

inline Wide ShiftLeft(Wide w, int count) {
  if (count == 0) return w;
  if (count >= 64) return {w.low << (count - 64), 0};
  return {(w.high << count) | (w.low >> (64 - count)), w.low << count};
}

// Shifts right and reports in sticky whether a set bit fell off the end.
inline Wide ShiftRight(Wide w, int count, bool& sticky) {
  if (count == 0) {
    sticky = false;
    return w;
  }
  if (count >= 128) {
    sticky = !IsZero(w);
    return {0, 0};
  }
  if (count >= 64) {
    const int inner = count - 64;
    const std::uint64_t lost_high = inner == 0 ? 0 : w.high << (64 - inner);
    sticky = w.low != 0 || lost_high != 0;
    return {0, w.high >> inner};
  }
  sticky = (w.low << (64 - count)) != 0;
  return {w.high >> count, (w.low >> count) | (w.high << (64 - count))};
}

// Full 64 x 64 -> 128-bit product: one instruction where the compiler has a
// 128-bit integer, else from 32-bit pieces (LOKATRIX_PORTABLE_MULTIPLY asks
// for the pieces everywhere, so that they are tested too).
inline Wide Multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__) && !defined(LOKATRIX_PORTABLE_MULTIPLY)
  __extension__ using Unsigned128 = unsigned __int128;
  const Unsigned128 product = static_cast<Unsigned128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  const std::uint64_t a_low = a & 0xFFFFFFFFu, a_high = a >> 32;
  const std::uint64_t b_low = b & 0xFFFFFFFFu, b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_high = a_high * b_high;
  const std::uint64_t middle =
      (low_low >> 32) + (high_low & 0xFFFFFFFFu) + (low_high & 0xFFFFFFFFu);
  return {high_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32),
          (middle << 32) | (low_low & 0xFFFFFFFFu)};
#endif
}

inline Extended Zero(bool negative) { return {Kind::kZero, negative, 0, 0}; }
inline Extended Infinity(bool negative) { return {Kind::kInfinite, negative, 0, 0}; }
inline Extended NaN() { return {Kind::kNaN, false, 0, 0}; }

// Rounds value = bits * 2^(top_exponent - 127) to 64 bits, to nearest with
// ties to even, for bits whose top bit is set (a product, a sum of two
// values of one sign, a quotient or a root already is). Bit 0 of bits may
// stand for everything below it (sticky).
inline Extended RoundNormalised(bool negative, Wide bits, std::int64_t top_exponent) {
  std::uint64_t significand = bits.high;
  const bool round_up = bits.low > kTopBit || (bits.low == kTopBit && (significand & 1) != 0);
  if (round_up) {
    ++significand;
    if (significand == 0) {
      significand = kTopBit;
      ++top_exponent;
    }
  }
  if (top_exponent > kExtendedExponentLimit) return Infinity(negative);
  if (top_exponent < -kExtendedExponentLimit) return Zero(negative);
  return {Kind::kFinite, negative, static_cast<std::int32_t>(top_exponent), significand};
}

// The same for any bits: normalising first. Bit 0 may stand for everything
// below it as long as normalising moves it no higher than bit 62.
inline Extended RoundToExtended(bool negative, Wide bits, std::int64_t top_exponent) {
  if (IsZero(bits)) return Zero(false);
  const int shift = bits.high != 0 ? std::countl_zero(bits.high) : 64 + std::countl_zero(bits.low);
  return RoundNormalised(negative, ShiftLeft(bits, shift), top_exponent - shift);
}

// A whole or fractional number given as an integer and a power of two,
// made exact into an extended value (the integer has at most 64 bits).
inline Extended ExactFromInteger(bool negative, std::uint64_t integer, int power_of_two) {
  if (integer == 0) return Zero(negative);
  const int shift = std::countl_zero(integer);
  return {Kind::kFinite, negative, 63 - shift + power_of_two, integer << shift};
}

// Compares magnitudes of two finite values.
inline bool MagnitudeLess(Extended a, Extended b) {
  if (a.exponent != b.exponent) return a.exponent < b.exponent;
  return a.significand < b.significand;
}

inline Extended AddFinite(Extended a, Extended b) {
  if (MagnitudeLess(a, b)) std::swap(a, b);
  const std::int64_t distance = static_cast<std::int64_t>(a.exponent) - b.exponent;
  const Wide larger{a.significand, 0};
  bool sticky = false;
  const Wide smaller =
      ShiftRight({b.significand, 0}, distance > 128 ? 128 : static_cast<int>(distance), sticky);
  std::int64_t top_exponent = a.exponent;
  Wide result;
  if (a.negative == b.negative) {
    bool carry = false;
    result = Add(larger, smaller, carry);
    if (carry) {
      sticky = sticky || (result.low & 1) != 0;
      bool dropped = false;
      result = ShiftRight(result, 1, dropped);
      result.high |= kTopBit;
      ++top_exponent;
    }
    // The sum is at least the larger operand, whose top bit is set.
    if (sticky) result.low |= 1;
    return RoundNormalised(a.negative, result, top_exponent);
  } else {
    // The bits lost from the smaller operand are subtracted as one unit
    // borrowed from bit 0, and the remaining fraction stays sticky.
    result = Subtract(larger, smaller);
    if (sticky) result = Subtract(result, {0, 1});
    if (IsZero(result) && !sticky) return Zero(false);
  }
  if (sticky) result.low |= 1;
  // Unless the operands were close, the difference keeps its top bit.
  if ((result.high & kTopBit) != 0) return RoundNormalised(a.negative, result, top_exponent);
  return RoundToExtended(a.negative, result, top_exponent);
}

// Two significands of 2^63 or more multiply to at least 2^126: the product
// needs one shift at most to be normalised.
inline Extended MultiplyFinite(bool negative, Extended a, Extended b) {
  Wide product = Multiply(a.significand, b.significand);
  std::int64_t top_exponent = static_cast<std::int64_t>(a.exponent) + b.exponent + 1;
  if ((product.high & kTopBit) == 0) {
    product = {(product.high << 1) | (product.low >> 63), product.low << 1};
    --top_exponent;
  }
  return RoundNormalised(negative, product, top_exponent);
}

}  // namespace extended_detail

inline Extended ExtendedFromFloat(float value) {
  using namespace extended_detail;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  if (biased == 0xFF) return fraction != 0 ? NaN() : Infinity(negative);
  if (biased == 0) return ExactFromInteger(negative, fraction, -149);
  // A normal single's 24 bits move straight to the top of the significand.
  return {Kind::kFinite, negative, biased - 127, std::uint64_t{fraction | 0x800000} << 40};
}

inline Extended ExtendedFromDouble(double value) {
  using namespace extended_detail;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) return fraction != 0 ? NaN() : Infinity(negative);
  if (biased == 0) return ExactFromInteger(negative, fraction, -1074);
  return ExactFromInteger(negative, fraction | (std::uint64_t{1} << 52), biased - 1075);
}

inline Extended operator+(Extended a, Extended b) {
  using namespace extended_detail;
  // Two finite operands first: nearly every sum of a calculation.
  if (a.kind == Kind::kFinite && b.kind == Kind::kFinite) return AddFinite(a, b);
  if (a.kind == Kind::kNaN || b.kind == Kind::kNaN) return NaN();
  if (a.kind == Kind::kInfinite) {
    if (b.kind == Kind::kInfinite && a.negative != b.negative) return NaN();
    return a;
  }
  if (b.kind == Kind::kInfinite) return b;
  if (a.kind == Kind::kZero) {
    if (b.kind == Kind::kZero) return Zero(a.negative && b.negative);
    return b;
  }
  if (b.kind == Kind::kZero) return a;
  return AddFinite(a, b);
}

inline Extended operator-(Extended a) {
  a.negative = !a.negative;
  return a;
}

inline Extended operator-(Extended a, Extended b) { return a + -b; }

inline Extended operator*(Extended a, Extended b) {
  using namespace extended_detail;
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::kFinite && b.kind == Kind::kFinite) return MultiplyFinite(negative, a, b);
  if (a.kind == Kind::kNaN || b.kind == Kind::kNaN) return NaN();
  if (a.kind == Kind::kInfinite || b.kind == Kind::kInfinite) {
    if (a.kind == Kind::kZero || b.kind == Kind::kZero) return NaN();
    return Infinity(negative);
  }
  if (a.kind == Kind::kZero || b.kind == Kind::kZero) return Zero(negative);
  return MultiplyFinite(negative, a, b);
}

inline std::partial_ordering operator<=>(Extended a, Extended b) {
  using namespace extended_detail;
  if (a.kind == Kind::kNaN || b.kind == Kind::kNaN) return std::partial_ordering::unordered;
  // Orders the magnitudes, then lets the signs decide.
  const auto rank = [](Extended v) {
    return v.kind == Kind::kZero ? 0 : v.kind == Kind::kFinite ? 1 : 2;
  };
  const bool a_negative = a.negative && a.kind != Kind::kZero;
  const bool b_negative = b.negative && b.kind != Kind::kZero;
  if (a_negative != b_negative) {
    return a_negative ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  std::partial_ordering magnitude = std::partial_ordering::equivalent;
  if (rank(a) != rank(b)) {
    magnitude = rank(a) < rank(b) ? std::partial_ordering::less : std::partial_ordering::greater;
  } else if (a.kind == Kind::kFinite) {
    if (MagnitudeLess(a, b))
      magnitude = std::partial_ordering::less;
    else if (MagnitudeLess(b, a))
      magnitude = std::partial_ordering::greater;
  }
  if (!a_negative) return magnitude;
  if (magnitude == std::partial_ordering::less) return std::partial_ordering::greater;
  if (magnitude == std::partial_ordering::greater) return std::partial_ordering::less;
  return magnitude;
}

inline bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }

}  // namespace lokatrix
