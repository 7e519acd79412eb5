// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/coordinate_format.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace lokatrix {

namespace {

// A non-negative number written exactly in decimal: its digits, of which the
// last fraction_digits stand after the point.
struct ExactDecimal {
  std::string digits;
  int fraction_digits;
};

// digits *= factor, for a factor below 2^32, on a decimal digit string.
void MultiplyDigits(std::string& digits, std::int64_t factor) {
  std::int64_t carry = 0;
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    const std::int64_t product = (*digit - '0') * factor + carry;
    *digit = static_cast<char>('0' + product % 10);
    carry = product / 10;
  }
  while (carry > 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
    carry /= 10;
  }
}

// digits *= base^count, many factors of the base at once: 2^31 and 5^13
// stay below 2^32.
void MultiplyByPower(std::string& digits, std::int64_t base, int count) {
  const int per_step = base == 2 ? 31 : 13;
  std::int64_t step = 1;
  for (int i = 0; i < per_step; ++i) step *= base;
  for (; count >= per_step; count -= per_step) MultiplyDigits(digits, step);
  std::int64_t rest = 1;
  for (int i = 0; i < count; ++i) rest *= base;
  if (rest > 1) MultiplyDigits(digits, rest);
}

// A single is an integer times a power of two, m * 2^e; for negative e that
// is m * 5^-e / 10^-e, so every single has a finite decimal expansion.
ExactDecimal ExactDecimalOf(float magnitude) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  const std::uint32_t integer = biased == 0 ? fraction : fraction | 0x800000;
  const int power = biased == 0 ? -149 : biased - 150;
  ExactDecimal exact{std::to_string(integer), 0};
  if (power > 0) MultiplyByPower(exact.digits, 2, power);
  if (power < 0) MultiplyByPower(exact.digits, 5, -power);
  exact.fraction_digits = power < 0 ? -power : 0;
  return exact;
}

std::string WithoutLeadingZeros(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

// The integer nearest to the number times 10^decimals, halves rounded away
// from zero; decimals may be negative (rounding to tens, hundreds ...).
std::string RoundToDecimals(const ExactDecimal& exact, int decimals) {
  const int dropped = exact.fraction_digits - decimals;
  if (dropped <= 0) return WithoutLeadingZeros(exact.digits + std::string(-dropped, '0'));
  std::string digits = exact.digits;
  if (static_cast<int>(digits.size()) <= dropped) {
    digits.insert(0, dropped + 1 - digits.size(), '0');
  }
  const char first_dropped = digits[digits.size() - dropped];
  std::string kept = "0" + digits.substr(0, digits.size() - dropped);
  if (first_dropped >= '5') {
    std::size_t position = kept.size();
    while (kept[--position] == '9') kept[position] = '0';
    ++kept[position];
  }
  return WithoutLeadingZeros(kept);
}

// Two integer digits, a point and three decimals, then "E", the exponent's
// sign and at least two exponent digits; the mantissa rounded half away from
// zero on the exact value.
std::string ExponentForm(const ExactDecimal& exact) {
  const int significant = static_cast<int>(WithoutLeadingZeros(exact.digits).size());
  int exponent = significant - 1 - exact.fraction_digits - 1;
  std::string mantissa = RoundToDecimals(exact, 3 - exponent);
  if (mantissa.size() > 5) {
    mantissa.resize(5);
    ++exponent;
  }
  const std::string exponent_digits = std::to_string(std::abs(exponent));
  return mantissa.substr(0, 2) + "." + mantissa.substr(2) + "E" + (exponent < 0 ? "-" : "+") +
         std::string(exponent_digits.size() < 2 ? 1 : 0, '0') + exponent_digits;
}

}  // namespace

std::string FormatCoordinate(float value) {
  const bool negative = value < 0;
  const std::string sign = negative ? "-" : "";
  if (std::isnan(value)) return "% NAN";
  if (std::isinf(value)) return std::string("%") + (negative ? "-" : " ") + "INF";

  const ExactDecimal exact = ExactDecimalOf(std::fabs(value));
  std::string thousandths = RoundToDecimals(exact, 3);
  if (thousandths.size() < 4) thousandths.insert(0, 4 - thousandths.size(), '0');
  const std::string whole = thousandths.substr(0, thousandths.size() - 3);
  const std::string decimals = thousandths.substr(thousandths.size() - 3);

  const std::size_t positions = sign.size() + whole.size();
  const std::string number = sign + whole + "." + decimals;
  if (positions <= 3) return std::string(7 - number.size(), ' ') + number;
  if (positions <= 7) return "%" + number;
  return "%" + std::string(negative ? "-" : " ") + ExponentForm(exact);
}

}  // namespace lokatrix
