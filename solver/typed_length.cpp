// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/typed_length.h"

#include <cmath>

#include "solver/exact_decimal.h"
#include "solver/exact_number.h"

namespace lokatrix {

namespace {

constexpr std::int64_t kLongestWhole = 999999;

std::int64_t PowerOfTen(int exponent) {
  std::int64_t power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// Whether digits / 10^decimals rounds to the single. Both numbers are whole
// doubles (digits stays below 2^53), so the double quotient is the exact one
// correctly rounded; rounding it once more to a single cannot go astray, as
// it could only where the double fell on a midpoint between two singles that
// the exact quotient misses, and a decimal of at most five decimals stays at
// least 1 / (10^5 * 2^25) of its size from any such midpoint, far more than
// a double's rounding.
bool RoundsTo(std::int64_t digits, int decimals, float single) {
  const double quotient = static_cast<double>(digits) / static_cast<double>(PowerOfTen(decimals));
  return static_cast<float>(quotient) == single;
}

std::int64_t WholeOfDigits(const std::string& digits) {
  std::int64_t value = 0;
  for (const char digit : digits) value = value * 10 + (digit - '0');
  return value;
}

}  // namespace

std::optional<TypedLength> TypedLengthOf(float length) {
  if (!std::isfinite(length) || length < 0 || length > kLongestWhole + 1) return std::nullopt;
  const ExactDecimal exact = ExactDecimalOf(length);
  for (int decimals = 0; decimals <= kLengthDecimals; ++decimals) {
    const std::int64_t digits = WholeOfDigits(RoundToDecimals(exact, decimals));
    if (digits > kLongestWhole * PowerOfTen(decimals) || !RoundsTo(digits, decimals, length))
      continue;
    return TypedLength{digits * PowerOfTen(kLengthDecimals - decimals),
                       DecimalText(digits, decimals, true)};
  }
  return std::nullopt;
}

}  // namespace lokatrix
