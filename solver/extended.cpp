// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/extended.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

namespace lokatrix {

namespace {

using namespace extended_detail;

// a - b modulo 2^128: a remainder that may come out negative, read with the
// top bit as its sign.
Wide SubtractWrapping(Wide a, Wide b) {
  Wide difference{a.high - b.high, a.low - b.low};
  if (a.low < b.low) --difference.high;
  return difference;
}

bool IsNegative(Wide w) { return (w.high >> 63) != 0; }

// A 64-bit number as a double, near enough for an estimate. It goes through
// the signed conversion, one instruction on x86-64, where the unsigned one
// takes a branch and several.
double Approximate(std::uint64_t value) {
  return static_cast<double>(static_cast<std::int64_t>(value >> 1)) * 2;
}

// A signed remainder as a double, near enough for an estimate.
double ApproximateSigned(Wide w) {
  const bool negative = IsNegative(w);
  if (negative) w = SubtractWrapping({0, 0}, w);
  const double magnitude = Approximate(w.high) * 0x1p64 + Approximate(w.low);
  return negative ? -magnitude : magnitude;
}

// A double estimate of a 64-bit result with its top bit set, kept within
// those bounds: the estimate may round up to 2^64 itself. A double from
// 2^63 up is a whole multiple of 2^11, so it converts exactly through the
// signed conversion as value / 2^11.
std::uint64_t WholeEstimate(double value) {
  if (value >= 0x1p64) return ~std::uint64_t{0};
  if (value < 0x1p63) return kTopBit;
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(value * 0x1p-11)) << 11;
}

// The estimate moved by a correction of a few thousand units at most, kept
// within the same bounds.
std::uint64_t Corrected(std::uint64_t estimate, double correction) {
  const auto units = static_cast<std::int64_t>(correction);
  if (units >= 0) {
    const std::uint64_t up = estimate + static_cast<std::uint64_t>(units);
    return up < estimate ? ~std::uint64_t{0} : up;
  }
  const std::uint64_t down = estimate - static_cast<std::uint64_t>(-units);
  return down < kTopBit || down > estimate ? kTopBit : down;
}

// The bits below a 64-bit result for rounding: the remainder's half, above
// or below it, and whether anything is left at all.
std::uint64_t RoundingBits(bool above_half, bool at_half, bool anything_left) {
  if (above_half) return kTopBit | 1;
  if (at_half) return kTopBit;
  return anything_left ? 1 : 0;
}

// The quotient of two normalised significands as a 64-bit integer
// q = floor(n / b), n = a * 2^63 or a * 2^64 so that q has its top bit set,
// with the bits below it for rounding. The hardware's double quotient gives
// q to about 50 bits; the exact remainder n - q * b, itself divided in
// double, corrects it to within one unit, and the remainder then settles
// the last unit exactly. Only the significands meet the hardware, so any
// exponent works.
Wide DivideSignificands(std::uint64_t a, std::uint64_t b, bool& shifted) {
  shifted = a >= b;
  const Wide dividend = shifted ? Wide{a >> 1, a << 63} : Wide{a, 0};
  // One reciprocal serves both estimates.
  const double reciprocal = 1 / Approximate(b);
  const double scale = shifted ? 0x1p63 : 0x1p64;
  std::uint64_t q = WholeEstimate(Approximate(a) * reciprocal * scale);
  Wide remainder = SubtractWrapping(dividend, Multiply(q, b));
  const double correction = ApproximateSigned(remainder) * reciprocal;
  q = Corrected(q, correction);
  remainder = SubtractWrapping(dividend, Multiply(q, b));
  while (IsNegative(remainder)) {
    --q;
    remainder = SubtractWrapping(dividend, Multiply(q, b));
  }
  while (remainder.high != 0 || remainder.low >= b) {
    ++q;
    remainder = SubtractWrapping(dividend, Multiply(q, b));
  }
  const std::uint64_t r = remainder.low;
  return {q, RoundingBits(r > b - r, r == b - r, r != 0)};
}

Extended DivideFinite(Extended a, Extended b) {
  bool shifted = false;
  const Wide bits = DivideSignificands(a.significand, b.significand, shifted);
  return RoundNormalised(a.negative != b.negative, bits,
                         static_cast<std::int64_t>(a.exponent) - b.exponent - (shifted ? 0 : 1));
}

// s = floor(sqrt(n)) for a radicand 2^126 <= n < 2^128, so that s has its
// top bit set, with the bits below it for rounding. The hardware's double
// root gives s to about 50 bits; one Newton step from the exact remainder
// n - s^2 brings it within a unit, and the remainder settles the rest. The
// root lies above s + 1/2 exactly when the remainder exceeds s; it is never
// exactly half-way.
Wide SquareRootBits(Wide radicand) {
  const double estimate =
      std::sqrt(Approximate(radicand.high) * 0x1p64 + Approximate(radicand.low));
  const double half_reciprocal = 0.5 / estimate;
  std::uint64_t s = WholeEstimate(estimate);
  Wide remainder = SubtractWrapping(radicand, Multiply(s, s));
  const double step = ApproximateSigned(remainder) * half_reciprocal;
  s = Corrected(s, step);
  remainder = SubtractWrapping(radicand, Multiply(s, s));
  while (IsNegative(remainder)) {
    --s;
    remainder = SubtractWrapping(radicand, Multiply(s, s));
  }
  // At most 2s: beyond it (s + 1)^2 fits under the radicand.
  while (Less({s >> 63, s << 1}, remainder)) {
    ++s;
    remainder = SubtractWrapping(radicand, Multiply(s, s));
  }
  const bool above_half = remainder.high != 0 || remainder.low > s;
  return {s, RoundingBits(above_half, false, !IsZero(remainder))};
}

}  // namespace

float FloatFromExtended(Extended value) {
  const std::uint32_t sign = value.negative ? 0x80000000u : 0;
  std::uint32_t bits = sign;
  switch (value.kind) {
    case Kind::kZero:
      break;
    case Kind::kNaN:
      bits = 0x7FC00000u;
      break;
    case Kind::kInfinite:
      bits |= 0x7F800000u;
      break;
    case Kind::kFinite: {
      // Count the bits that fall below the single's last place: 40 for a
      // normal single, more for a subnormal one, whose last place is 2^-149.
      const std::int64_t dropped =
          value.exponent >= -126 ? 40 : 40 + (-126 - static_cast<std::int64_t>(value.exponent));
      std::uint64_t kept = 0;
      bool round_up = false;
      if (dropped <= 63) {
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        const std::uint64_t rest = value.significand & ((half << 1) - 1);
        kept = value.significand >> dropped;
        round_up = rest > half || (rest == half && (kept & 1) != 0);
      } else if (dropped == 64) {
        round_up = value.significand > kTopBit;
      }
      if (round_up) ++kept;
      if (value.exponent >= -126) {
        // kept is 2^23 to 2^24; a carry to 2^24 moves into the exponent.
        std::int64_t biased = static_cast<std::int64_t>(value.exponent) + 127;
        if (kept == (std::uint64_t{1} << 24)) {
          kept >>= 1;
          ++biased;
        }
        if (biased >= 255) {
          bits |= 0x7F800000u;
        } else {
          bits |= static_cast<std::uint32_t>(biased) << 23 |
                  static_cast<std::uint32_t>(kept & 0x7FFFFF);
        }
      } else {
        // A subnormal that rounds up to 2^23 becomes the smallest normal,
        // which its bit pattern already is.
        bits |= static_cast<std::uint32_t>(kept);
      }
      break;
    }
  }
  float result = 0;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

Extended operator/(Extended a, Extended b) {
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::kNaN || b.kind == Kind::kNaN) return NaN();
  if (a.kind == Kind::kInfinite) return b.kind == Kind::kInfinite ? NaN() : Infinity(negative);
  if (b.kind == Kind::kInfinite) return Zero(negative);
  if (b.kind == Kind::kZero) return a.kind == Kind::kZero ? NaN() : Infinity(negative);
  if (a.kind == Kind::kZero) return Zero(negative);
  return DivideFinite(a, b);
}

Extended Sqrt(Extended value) {
  if (value.kind == Kind::kNaN || value.kind == Kind::kZero) return value;
  if (value.negative) return NaN();
  if (value.kind == Kind::kInfinite) return value;
  // value = significand * 2^power. The radicand is the significand times
  // 2^64 or, for an odd power, 2^63, so that the power left over halves
  // exactly and the root has 64 bits.
  const std::int64_t power = static_cast<std::int64_t>(value.exponent) - 63;
  const bool odd = (power & 1) != 0;
  const Wide radicand =
      odd ? Wide{value.significand >> 1, value.significand << 63} : Wide{value.significand, 0};
  const std::int64_t root_power = (power - (odd ? 63 : 64)) / 2;
  return RoundNormalised(false, SquareRootBits(radicand), root_power + 63);
}

Extended Floor(Extended value) {
  if (value.kind != Kind::kFinite || value.exponent >= 63) return value;
  if (value.exponent < 0) return value.negative ? ExtendedFromFloat(-1.0f) : Zero(false);
  const int fraction_bits = 63 - value.exponent;
  const std::uint64_t whole = value.significand >> fraction_bits;
  const bool has_fraction = (value.significand << (64 - fraction_bits)) != 0;
  return ExactFromInteger(value.negative, whole + (value.negative && has_fraction ? 1 : 0), 0);
}

bool IsFinite(Extended value) { return value.kind == Kind::kZero || value.kind == Kind::kFinite; }

bool IsNaN(Extended value) { return value.kind == Kind::kNaN; }

}  // namespace lokatrix
