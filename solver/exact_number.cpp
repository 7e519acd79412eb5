// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/exact_number.h"

#include <cmath>
#include <cstdint>

namespace lokatrix {

namespace {

constexpr int kShownDecimals = 4;
constexpr int kAnswerDecimals = 3;

ExactInteger PowerOfTen(int exponent) {
  ExactInteger power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// Quotient and remainder of a non-negative numerator and a positive
// denominator, a bit at a time by doubling and subtracting. Boost's own
// division is several kilobytes of the page, and these divisions run a few
// dozen times a result. Only whole 512-bit integers are added and
// subtracted in these files: a small integer beside one would bring a
// second copy of Boost's addition into the page.
void DivideWhole(const ExactInteger& numerator, const ExactInteger& denominator,
                 ExactInteger& quotient, ExactInteger& remainder) {
  quotient = ExactInteger();
  remainder = ExactInteger();
  if (numerator.is_zero()) return;
  for (auto bit = static_cast<int>(boost::multiprecision::msb(numerator)); bit >= 0; --bit) {
    remainder += remainder;
    if (boost::multiprecision::bit_test(numerator, static_cast<unsigned>(bit)))
      boost::multiprecision::bit_set(remainder, 0);
    if (remainder >= denominator) {
      remainder -= denominator;
      boost::multiprecision::bit_set(quotient, static_cast<unsigned>(bit));
    }
  }
}

// floor(sqrt(value)) of a non-negative value, and value - root^2 in
// remainder, two bits at a time by doubling and subtracting as above:
// Boost's square root shifts whole integers, a kilobyte more of the page.
ExactInteger Root(const ExactInteger& value, ExactInteger& remainder) {
  ExactInteger root;
  remainder = root;
  if (value.sign() <= 0) return root;
  const auto top = static_cast<int>(boost::multiprecision::msb(value) | 1U);
  for (int bit = top; bit >= 1; bit -= 2) {
    // remainder = 4 remainder + the next two bits; the trial is 4 root + 1.
    remainder += remainder;
    remainder += remainder;
    if (boost::multiprecision::bit_test(value, static_cast<unsigned>(bit)))
      boost::multiprecision::bit_set(remainder, 1);
    if (boost::multiprecision::bit_test(value, static_cast<unsigned>(bit - 1)))
      boost::multiprecision::bit_set(remainder, 0);
    ExactInteger trial = root + root;
    trial += trial;
    boost::multiprecision::bit_set(trial, 0);
    root += root;
    if (remainder >= trial) {
      remainder -= trial;
      boost::multiprecision::bit_set(root, 0);
    }
  }
  return root;
}

// The floor of numerator / denominator for a positive denominator.
ExactInteger FloorDivide(const ExactInteger& numerator, const ExactInteger& denominator) {
  ExactInteger quotient;
  ExactInteger remainder;
  DivideWhole(numerator.sign() < 0 ? ExactInteger(-numerator) : numerator, denominator, quotient,
              remainder);
  if (numerator.sign() >= 0) return quotient;
  return remainder.is_zero() ? ExactInteger(-quotient)
                             : ExactInteger(-(quotient + ExactInteger(1)));
}

// With r = floor(sqrt(radicand)): a + sqrt(b) lies in [a + r, a + r + 1)
// and a - sqrt(b) in (a - r - 1, a - r], reaching a - r only when b is a
// square; so the floor of the quotient is that of an integer quotient.
ExactInteger FloorOf(const ExactNumber& value) {
  if (value.root_sign == 0) return FloorDivide(value.rational, value.denominator);
  ExactInteger remainder;
  const ExactInteger root = Root(value.radicand, remainder);
  ExactInteger below = value.root_sign > 0 ? value.rational + root : value.rational - root;
  if (value.root_sign < 0 && !remainder.is_zero()) below -= ExactInteger(1);
  return FloorDivide(below, value.denominator);
}

ExactNumber Negated(const ExactNumber& value) {
  return {-value.rational, value.radicand, value.denominator, -value.root_sign};
}

// An integer's double from its top 64 bits. Boost converts to a
// floating type through a decimal string and iostreams, which would bring
// the whole of the standard library's locales into the page.
double ToDouble(const ExactInteger& value) {
  if (value == 0) return 0;
  const ExactInteger magnitude = value < 0 ? ExactInteger(-value) : value;
  const int top = static_cast<int>(boost::multiprecision::msb(magnitude));
  const int shift = top > 63 ? top - 63 : 0;
  const ExactInteger high = magnitude >> shift;
  const double result = std::ldexp(static_cast<double>(high.convert_to<std::uint64_t>()), shift);
  return value < 0 ? -result : result;
}

}  // namespace

int SignOf(const ExactNumber& value) {
  const int rational = value.rational.sign();
  if (value.root_sign == 0 || value.radicand.is_zero()) return rational;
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
    const ExactInteger root = Root(value.radicand, remainder);
    if (!remainder.is_zero()) return false;  // the root of a non-square is irrational
    numerator += value.root_sign * root;
  }
  const ExactInteger scaled = numerator * PowerOfTen(decimals);
  ExactInteger quotient;
  ExactInteger remainder;
  DivideWhole(scaled.sign() < 0 ? ExactInteger(-scaled) : scaled, value.denominator, quotient,
              remainder);
  return remainder.is_zero();
}

// Each term in double; the error stays near the double's rounding of the
// largest term, which is plenty for a picture.
double ApproximateValue(const ExactNumber& value) {
  const double denominator = ToDouble(value.denominator);
  double result = ToDouble(value.rational) / denominator;
  if (value.root_sign != 0)
    result += value.root_sign * std::sqrt(ToDouble(value.radicand)) / denominator;
  return result;
}

ExactInteger IntegerOfDigits(const std::string& digits) {
  ExactInteger value = 0;
  for (const char digit : digits) value = value * 10 + ExactInteger(digit - '0');
  return value;
}

// The digits come last first, from dividing by ten: Boost's str() writes
// its pieces through lexical_cast, and so through iostreams.
std::string DecimalText(const ExactInteger& scaled, int decimals, bool trim) {
  const auto fraction = static_cast<std::size_t>(decimals);
  ExactInteger rest = scaled.sign() < 0 ? ExactInteger(-scaled) : scaled;
  std::string reversed;
  ExactInteger digit;
  while (!rest.is_zero() || reversed.size() <= fraction) {
    DivideWhole(ExactInteger(rest), 10, rest, digit);
    reversed += static_cast<char>('0' + digit.convert_to<int>());
  }
  std::size_t first = 0;  // the last decimal kept
  while (trim && first < fraction && reversed[first] == '0') ++first;
  std::string text = scaled.sign() < 0 ? "−" : "";
  for (std::size_t i = reversed.size(); i-- > fraction;) text += reversed[i];
  if (first < fraction) text += ',';
  for (std::size_t i = fraction; i-- > first;) text += reversed[i];
  return text;
}

// A negative value keeps its sign also where it rounds to zero, so that a
// negative t reads as one.
std::string ShownNumber(const ExactNumber& value) {
  const bool exact = HasAtMostDecimals(value, kShownDecimals);
  const ExactInteger rounded = RoundedToDecimals(value, kShownDecimals);
  const std::string sign = rounded.is_zero() && SignOf(value) < 0 ? "−" : "";
  return sign + DecimalText(rounded, kShownDecimals, exact);
}

std::string ShownValue(const ExactNumber& value) {
  return (HasAtMostDecimals(value, kShownDecimals) ? "= " : "≈ ") + ShownNumber(value);
}

std::string AnswerNumber(const ExactNumber& value) {
  return DecimalText(RoundedToDecimals(value, kAnswerDecimals), kAnswerDecimals, false);
}

}  // namespace lokatrix
