// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/extended.h"

#include <bit>
#include <cstring>
#include <utility>

namespace lokatrix {

namespace {

using Kind = Extended::Kind;

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// A 128-bit unsigned number in two halves; plain C++ has no portable one.
struct Wide {
  std::uint64_t high;
  std::uint64_t low;
};

bool IsZero(Wide w) { return w.high == 0 && w.low == 0; }

bool Less(Wide a, Wide b) { return a.high < b.high || (a.high == b.high && a.low < b.low); }

Wide Add(Wide a, Wide b, bool& carry) {
  Wide sum{a.high + b.high, a.low + b.low};
  if (sum.low < a.low) ++sum.high;
  carry = sum.high < a.high || (sum.high == a.high && sum.low < a.low);
  return sum;
}

// a - b for a >= b.
Wide Subtract(Wide a, Wide b) {
  Wide difference{a.high - b.high, a.low - b.low};
  if (a.low < b.low) --difference.high;
  return difference;
}

Wide ShiftLeft(Wide w, int count) {
  if (count == 0) return w;
  if (count >= 64) return {w.low << (count - 64), 0};
  return {(w.high << count) | (w.low >> (64 - count)), w.low << count};
}

// Shifts right and reports in sticky whether a set bit fell off the end.
Wide ShiftRight(Wide w, int count, bool& sticky) {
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

// Full 64 x 64 -> 128-bit product from 32-bit pieces.
Wide Multiply(std::uint64_t a, std::uint64_t b) {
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
}

Extended Zero(bool negative) { return {Kind::kZero, negative, 0, 0}; }
Extended Infinity(bool negative) { return {Kind::kInfinite, negative, 0, 0}; }
Extended NaN() { return {Kind::kNaN, false, 0, 0}; }

// Rounds value = bits * 2^(top_exponent - 127) to 64 bits, to nearest with
// ties to even. Bit 0 of bits may stand for everything below it (sticky) as
// long as normalising moves it no higher than bit 62.
Extended RoundToExtended(bool negative, Wide bits, std::int64_t top_exponent) {
  if (IsZero(bits)) return Zero(false);
  const int shift = bits.high != 0 ? std::countl_zero(bits.high) : 64 + std::countl_zero(bits.low);
  bits = ShiftLeft(bits, shift);
  top_exponent -= shift;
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

// A whole or fractional number given as an integer and a power of two,
// made exact into an extended value (the integer has at most 64 bits).
Extended ExactFromInteger(bool negative, std::uint64_t integer, int power_of_two) {
  if (integer == 0) return Zero(negative);
  const int shift = std::countl_zero(integer);
  return {Kind::kFinite, negative, 63 - shift + power_of_two, integer << shift};
}

// Compares magnitudes of two finite values.
bool MagnitudeLess(Extended a, Extended b) {
  if (a.exponent != b.exponent) return a.exponent < b.exponent;
  return a.significand < b.significand;
}

Extended AddFinite(Extended a, Extended b) {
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
  } else {
    // The bits lost from the smaller operand are subtracted as one unit
    // borrowed from bit 0, and the remaining fraction stays sticky.
    result = Subtract(larger, smaller);
    if (sticky) result = Subtract(result, {0, 1});
    if (IsZero(result) && !sticky) return Zero(false);
  }
  if (sticky) result.low |= 1;
  return RoundToExtended(a.negative, result, top_exponent);
}

// The 66-bit quotient floor(a * 2^65 / b) of two normalised significands;
// remainder_left tells whether anything was left over.
std::uint64_t DivideSignificands(std::uint64_t a, std::uint64_t b, std::uint64_t& top_bits,
                                 bool& remainder_left) {
  std::uint64_t quotient = a >= b ? 1 : 0;
  top_bits = 0;
  std::uint64_t remainder = a >= b ? a - b : a;
  // Without branches: the quotient bits are as good as random, and
  // mispredicted jumps would cost more than the arithmetic.
  for (int i = 0; i < 65; ++i) {
    const std::uint64_t overflow = remainder >> 63;
    remainder <<= 1;
    const std::uint64_t fits = overflow | static_cast<std::uint64_t>(remainder >= b);
    remainder -= b & (0 - fits);
    top_bits = (top_bits << 1) | (quotient >> 63);
    quotient = (quotient << 1) | fits;
  }
  remainder_left = remainder != 0;
  return quotient;
}

Extended DivideFinite(Extended a, Extended b) {
  std::uint64_t top_bits = 0;
  bool remainder_left = false;
  const std::uint64_t quotient =
      DivideSignificands(a.significand, b.significand, top_bits, remainder_left);
  Wide bits = ShiftLeft({top_bits, quotient}, 62);
  if (remainder_left) bits.low |= 1;
  return RoundToExtended(a.negative != b.negative, bits,
                         static_cast<std::int64_t>(a.exponent) - b.exponent);
}

// floor(sqrt(radicand * 2^66)) by the digit-by-digit method, two bits of the
// radicand per bit of the root; radicand has at most 66 bits. While the root
// has fewer than 62 bits, root and remainder fit 64 bits.
Wide SquareRootBits(Wide radicand, bool& remainder_left) {
  constexpr int kRootBits = 66;
  constexpr int kNarrowSteps = 62;
  // The radicand's bit pairs from the top, with its top pair at bits 127-126;
  // zeros follow.
  Wide pending = ShiftLeft(radicand, 128 - kRootBits);
  std::uint64_t root = 0;
  std::uint64_t remainder = 0;
  for (int step = 0; step < kNarrowSteps; ++step) {
    remainder = (remainder << 2) | (pending.high >> 62);
    pending = ShiftLeft(pending, 2);
    const std::uint64_t trial = (root << 2) | 1;
    const std::uint64_t fits = static_cast<std::uint64_t>(remainder >= trial);
    remainder -= trial & (0 - fits);
    root = (root << 1) | fits;
  }
  Wide wide_root{0, root};
  Wide wide_remainder{0, remainder};
  for (int step = kNarrowSteps; step < kRootBits; ++step) {
    wide_remainder = ShiftLeft(wide_remainder, 2);
    wide_remainder.low |= pending.high >> 62;
    pending = ShiftLeft(pending, 2);
    Wide trial = ShiftLeft(wide_root, 2);
    trial.low |= 1;
    wide_root = ShiftLeft(wide_root, 1);
    if (!Less(wide_remainder, trial)) {
      wide_remainder = Subtract(wide_remainder, trial);
      wide_root.low |= 1;
    }
  }
  remainder_left = !IsZero(wide_remainder);
  return wide_root;
}

}  // namespace

Extended ExtendedFromFloat(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  if (biased == 0xFF) return fraction != 0 ? NaN() : Infinity(negative);
  if (biased == 0) return ExactFromInteger(negative, fraction, -149);
  return ExactFromInteger(negative, fraction | 0x800000, biased - 150);
}

Extended ExtendedFromDouble(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) return fraction != 0 ? NaN() : Infinity(negative);
  if (biased == 0) return ExactFromInteger(negative, fraction, -1074);
  return ExactFromInteger(negative, fraction | (std::uint64_t{1} << 52), biased - 1075);
}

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

Extended operator+(Extended a, Extended b) {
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

Extended operator-(Extended a) {
  a.negative = !a.negative;
  return a;
}

Extended operator-(Extended a, Extended b) { return a + -b; }

Extended operator*(Extended a, Extended b) {
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::kNaN || b.kind == Kind::kNaN) return NaN();
  if (a.kind == Kind::kInfinite || b.kind == Kind::kInfinite) {
    if (a.kind == Kind::kZero || b.kind == Kind::kZero) return NaN();
    return Infinity(negative);
  }
  if (a.kind == Kind::kZero || b.kind == Kind::kZero) return Zero(negative);
  return RoundToExtended(negative, Multiply(a.significand, b.significand),
                         static_cast<std::int64_t>(a.exponent) + b.exponent + 1);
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
  // value = significand * 2^power; an odd power lends one factor 2 to the
  // significand so that the power halves exactly.
  std::int64_t power = static_cast<std::int64_t>(value.exponent) - 63;
  Wide radicand{0, value.significand};
  if (power % 2 != 0) {
    radicand = ShiftLeft(radicand, 1);
    --power;
  }
  bool remainder_left = false;
  Wide bits = ShiftLeft(SquareRootBits(radicand, remainder_left), 62);
  if (remainder_left) bits.low |= 1;
  return RoundToExtended(false, bits, power / 2 + 32);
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

std::partial_ordering operator<=>(Extended a, Extended b) {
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

bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }

}  // namespace lokatrix
