// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "solver/extended.h"
#include "tests/solver/extended_samples.h"

// Quotients and square roots that lie just above, just below or exactly on
// the half-way point between two 64-bit significands, or just off a whole
// significand, built from the answer backwards, so the right rounding is
// known without the arithmetic under test. A rounding that trusts an
// estimate even a tiny fraction of a unit off goes the wrong way on them.

namespace lokatrix {

// a * b as two 64-bit halves, from 32-bit pieces.
struct WideProduct {
  std::uint64_t high;
  std::uint64_t low;
};

inline WideProduct MultiplyWords(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

// The wide number plus a word.
inline WideProduct AddWord(WideProduct w, std::uint64_t word) {
  const std::uint64_t low = w.low + word;
  return {w.high + (low < w.low ? 1 : 0), low};
}

// The wide number plus a small signed amount.
inline WideProduct AddSmall(WideProduct w, std::int64_t amount) {
  const std::uint64_t low = w.low + static_cast<std::uint64_t>(amount);
  std::uint64_t high = w.high;
  if (amount >= 0 && low < w.low) ++high;
  if (amount < 0 && low > w.low) --high;
  return {high, low};
}

// Operands and the correctly rounded result of an operation on them.
struct KnownOperation {
  Extended first;
  Extended second;
  Extended expected;
  bool rounds_up;  // whether the exact result was rounded up
};

constexpr std::uint64_t kHalfwayTopBit = std::uint64_t{1} << 63;

// The inverse of an odd number modulo 2^64, by Newton's iteration.
inline std::uint64_t InverseModulo64(std::uint64_t odd) {
  std::uint64_t inverse = odd;
  for (int i = 0; i < 6; ++i) inverse *= 2 - odd * inverse;
  return inverse;
}

// a / b = q + r / b exactly, for an odd divisor significand b, a chosen
// remainder r (near b / 2 for a near tie, near 0 or b for a near whole
// number) and the quotient q that makes a * 2^64 = q * b + r a multiple of
// 2^64. None when q or a come out without their top bit.
inline std::optional<KnownOperation> NearHalfwayQuotient(SampleGenerator& random) {
  const std::uint64_t b = random.Next() | kHalfwayTopBit | 1;
  std::int64_t r = 0;
  switch (random.Between(0, 5)) {
    case 0:
      r = static_cast<std::int64_t>(b / 2);  // (b - 1) / 2: just below half
      break;
    case 1:
      r = static_cast<std::int64_t>(b / 2 + 1);  // just above half
      break;
    case 2:
      r = static_cast<std::int64_t>(b / 2 + random.Between(-1000, 1000));
      break;
    case 3:
      r = random.Between(0, 3);  // just above a whole quotient
      break;
    default:
      r = static_cast<std::int64_t>(b - 1 - static_cast<std::uint64_t>(random.Between(0, 3)));
  }
  const auto remainder = static_cast<std::uint64_t>(r);
  const std::uint64_t q = (0 - remainder) * InverseModulo64(b);
  if ((q & kHalfwayTopBit) == 0) return std::nullopt;
  // q * b + r, whose low half is zero by the choice of q.
  const WideProduct dividend = AddWord(MultiplyWords(q, b), remainder);
  const std::uint64_t a = dividend.high;
  if ((a & kHalfwayTopBit) == 0 || dividend.low != 0) return std::nullopt;
  // Below half rounds down, above it up; the quotient a / b < 1 has one
  // unit of 2^-64 of the significand's scale.
  const bool up = remainder > b - remainder;
  const std::uint64_t rounded = q + (up ? 1 : 0);
  const bool negative = random.OneIn(2);
  const std::int64_t ea = random.Between(-4000, 4000);
  const std::int64_t eb = random.Between(-4000, 4000);
  // a / b = (q + r / b) * 2^-64 * 2^(ea - eb); q has its top bit, so the
  // result's exponent is ea - eb - 1. A carry to 2^64 moves it up.
  const Extended expected = rounded == 0 ? FiniteExtended(negative, ea - eb, kHalfwayTopBit)
                                         : FiniteExtended(negative, ea - eb - 1, rounded);
  return KnownOperation{FiniteExtended(negative, ea, a), FiniteExtended(false, eb, b), expected,
                        up};
}

// sqrt(n) for n = s^2 + s + c with small c: just above s + 1/2 for c >= 1,
// just below it for c <= 0. c is chosen, s found bit by bit (Hensel's
// lifting, as 2s + 1 is odd) so that n is a multiple of 2^63 or 2^64 and
// therefore a 64-bit significand times a power of two.
inline std::optional<KnownOperation> NearHalfwayRoot(SampleGenerator& random) {
  const std::int64_t c = 2 * random.Between(-500, 500);
  const bool odd_power = random.OneIn(2);
  const int bits = odd_power ? 63 : 64;
  std::uint64_t s = static_cast<std::uint64_t>(random.Between(0, 1));
  const auto f = [c](std::uint64_t x) { return x * x + x + static_cast<std::uint64_t>(c); };
  for (int k = 1; k < bits; ++k) {
    if (((f(s) >> k) & 1) != 0) s += std::uint64_t{1} << k;
  }
  if (odd_power) s = (s & (kHalfwayTopBit - 1)) | kHalfwayTopBit;
  const WideProduct radicand = AddSmall(AddWord(MultiplyWords(s, s), s), c);
  std::uint64_t significand = 0;
  if (odd_power) {
    if ((radicand.low << 1) != 0 || (radicand.high >> 63) != 0) return std::nullopt;
    significand = (radicand.high << 1) | (radicand.low >> 63);
  } else {
    if (radicand.low != 0) return std::nullopt;
    significand = radicand.high;
  }
  if ((significand & kHalfwayTopBit) == 0 || (s & kHalfwayTopBit) == 0) return std::nullopt;
  const std::uint64_t rounded = s + (c >= 1 ? 1 : 0);
  if (rounded == 0) return std::nullopt;
  // The value is significand * 2^p = radicand * 2^(p - bits), p - bits
  // even, so its root is s * 2^((p - bits) / 2) before rounding.
  const std::int64_t half_power = random.Between(-2000, 2000);
  const std::int64_t p = 2 * half_power + (odd_power ? 1 : 0);
  const Extended value = FiniteExtended(false, p + 63, significand);
  const std::int64_t root_power = (p - bits) / 2;
  return KnownOperation{value, value, FiniteExtended(false, root_power + 63, rounded), c >= 1};
}

}  // namespace lokatrix
