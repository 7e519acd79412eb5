// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/exact_number.h"

#include <cmath>

namespace lokatrix {

namespace {

constexpr int kShownDecimals = 4;
constexpr int kAnswerDecimals = 3;

ExactInteger PowerOfTen(int exponent) {
  ExactInteger power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// The floor of numerator / denominator for a positive denominator; the
// integer division truncates toward zero.
ExactInteger FloorDivide(const ExactInteger& numerator, const ExactInteger& denominator) {
  ExactInteger quotient = numerator / denominator;
  if (numerator < 0 && quotient * denominator != numerator) --quotient;
  return quotient;
}

// With r = floor(sqrt(radicand)): a + sqrt(b) lies in [a + r, a + r + 1)
// and a - sqrt(b) in (a - r - 1, a - r], reaching a - r only when b is a
// square; so the floor of the quotient is that of an integer quotient.
ExactInteger FloorOf(const ExactNumber& value) {
  if (value.root_sign == 0) return FloorDivide(value.rational, value.denominator);
  ExactInteger remainder;
  const ExactInteger root = boost::multiprecision::sqrt(value.radicand, remainder);
  ExactInteger below = value.root_sign > 0 ? value.rational + root : value.rational - root;
  if (value.root_sign < 0 && remainder != 0) --below;
  return FloorDivide(below, value.denominator);
}

ExactNumber Negated(const ExactNumber& value) {
  return {-value.rational, value.radicand, value.denominator, -value.root_sign};
}

}  // namespace

int SignOf(const ExactNumber& value) {
  const int rational = value.rational > 0 ? 1 : value.rational < 0 ? -1 : 0;
  if (value.root_sign == 0 || value.radicand == 0) return rational;
  // The root's term decides unless the rational term has the other sign;
  // then their squares do.
  if (rational == 0 || rational == value.root_sign) return value.root_sign;
  const ExactInteger square = value.rational * value.rational;
  if (square == value.radicand) return 0;
  return square > value.radicand ? rational : value.root_sign;
}

// sign * floor(|v| * 10^d + 1/2), and |v| * 10^d + 1/2 is
// (2 * 10^d * a + c + s * sqrt(4 * 10^2d * b)) / 2c.
ExactInteger RoundedToDecimals(const ExactNumber& value, int decimals) {
  const int sign = SignOf(value);
  const ExactNumber magnitude = sign < 0 ? Negated(value) : value;
  const ExactInteger scale = PowerOfTen(decimals);
  const ExactNumber shifted = {2 * scale * magnitude.rational + magnitude.denominator,
                               4 * scale * scale * magnitude.radicand, 2 * magnitude.denominator,
                               magnitude.root_sign};
  const ExactInteger rounded = FloorOf(shifted);
  return sign < 0 ? ExactInteger(-rounded) : rounded;
}

bool HasAtMostDecimals(const ExactNumber& value, int decimals) {
  ExactInteger numerator = value.rational;
  if (value.root_sign != 0) {
    ExactInteger remainder;
    const ExactInteger root = boost::multiprecision::sqrt(value.radicand, remainder);
    if (remainder != 0) return false;  // the root of a non-square is irrational
    numerator += value.root_sign * root;
  }
  return numerator * PowerOfTen(decimals) % value.denominator == 0;
}

// Each term in double; the error stays near the double's rounding of the
// largest term, which is plenty for a picture.
double ApproximateValue(const ExactNumber& value) {
  const double denominator = value.denominator.convert_to<double>();
  double result = value.rational.convert_to<double>() / denominator;
  if (value.root_sign != 0)
    result += value.root_sign * std::sqrt(value.radicand.convert_to<double>()) / denominator;
  return result;
}

std::string DecimalText(const ExactInteger& scaled, int decimals, bool trim) {
  const ExactInteger magnitude = scaled < 0 ? ExactInteger(-scaled) : scaled;
  std::string digits = magnitude.str();
  if (static_cast<int>(digits.size()) <= decimals)
    digits.insert(0, decimals + 1 - digits.size(), '0');
  const std::string whole = digits.substr(0, digits.size() - decimals);
  std::string fraction = digits.substr(digits.size() - decimals);
  if (trim) fraction.erase(fraction.find_last_not_of('0') + 1);
  const std::string sign = scaled < 0 ? "−" : "";
  return sign + whole + (fraction.empty() ? "" : "," + fraction);
}

// A negative value keeps its sign also where it rounds to zero, so that a
// negative t reads as one.
std::string ShownNumber(const ExactNumber& value) {
  const bool exact = HasAtMostDecimals(value, kShownDecimals);
  const ExactInteger rounded = RoundedToDecimals(value, kShownDecimals);
  const std::string sign = rounded == 0 && SignOf(value) < 0 ? "−" : "";
  return sign + DecimalText(rounded, kShownDecimals, exact);
}

std::string ShownValue(const ExactNumber& value) {
  return (HasAtMostDecimals(value, kShownDecimals) ? "= " : "≈ ") + ShownNumber(value);
}

std::string AnswerNumber(const ExactNumber& value) {
  return DecimalText(RoundedToDecimals(value, kAnswerDecimals), kAnswerDecimals, false);
}

}  // namespace lokatrix
