// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/exact_decimal.h"

#include <cstdint>
#include <cstring>

namespace lokatrix {

namespace {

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

}  // namespace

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

}  // namespace lokatrix
