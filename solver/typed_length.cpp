// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/typed_length.h"

#include <cmath>
#include <cstring>

#include "solver/exact_decimal.h"
#include "solver/exact_number.h"

namespace lokatrix {

namespace {

constexpr std::int64_t kLongestWhole = 999999;

struct SingleParts {
  std::int64_t significand;
  int exponent;           // the single is significand * 2^exponent
  bool lowest_of_binade;  // the gap below is half the gap above
};

SingleParts PartsOf(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  if (biased == 0) return {fraction, -149, false};
  return {static_cast<std::int64_t>(fraction | 0x800000), biased - 150,
          fraction == 0 && biased > 1};
}

ExactInteger PowerOf(int base, int exponent) {
  ExactInteger power = 1;
  for (int i = 0; i < exponent; ++i) power *= base;
  return power;
}

// Compares digits / 10^decimals with midpoint * 2^power: -1, 0 or +1.
int CompareWithBinary(const ExactInteger& digits, int decimals, const ExactInteger& midpoint,
                      int power) {
  ExactInteger left = digits;
  ExactInteger right = midpoint * PowerOf(10, decimals);
  if (power < 0) left *= PowerOf(2, -power);
  if (power > 0) right *= PowerOf(2, power);
  return left < right ? -1 : left > right ? 1 : 0;
}

// Whether digits / 10^decimals rounds to the single, to nearest with ties to
// an even significand: it lies between the midpoints to the neighbours.
bool RoundsTo(const ExactInteger& digits, int decimals, float single) {
  const SingleParts parts = PartsOf(single);
  const ExactInteger upper = 4 * parts.significand + 2;
  const ExactInteger lower = 4 * parts.significand - (parts.lowest_of_binade ? 1 : 2);
  const bool ties_in = parts.significand % 2 == 0;
  const int above_lower = CompareWithBinary(digits, decimals, lower, parts.exponent - 2);
  const int below_upper = -CompareWithBinary(digits, decimals, upper, parts.exponent - 2);
  return (above_lower > 0 || (above_lower == 0 && ties_in)) &&
         (below_upper > 0 || (below_upper == 0 && ties_in));
}

}  // namespace

std::optional<TypedLength> TypedLengthOf(float length) {
  if (!std::isfinite(length) || length < 0 || length > kLongestWhole + 1) return std::nullopt;
  const ExactDecimal exact = ExactDecimalOf(length);
  for (int decimals = 0; decimals <= kLengthDecimals; ++decimals) {
    const ExactInteger digits(RoundToDecimals(exact, decimals));
    if (digits > kLongestWhole * PowerOf(10, decimals) || !RoundsTo(digits, decimals, length))
      continue;
    const ExactInteger units = digits * PowerOf(10, kLengthDecimals - decimals);
    return TypedLength{units.convert_to<std::int64_t>(), DecimalText(digits, decimals, true)};
  }
  return std::nullopt;
}

}  // namespace lokatrix
