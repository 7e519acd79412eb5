// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <string>

// Exact values of the calculation a student does by hand: every length is a
// whole number of hundred-thousandths of a metre, so x, y and t are
// fractions of integers and z is such a fraction plus or minus a square
// root. A fixed-width integer holds them without allocating; the largest
// product the calculation forms stays near 410 bits.

namespace lokatrix {

using ExactInteger = boost::multiprecision::int512_t;

// (rational + root_sign * sqrt(radicand)) / denominator, with
// denominator > 0, radicand >= 0 and root_sign -1, 0 or +1; a rational
// value has root_sign 0.
struct ExactNumber {
  ExactInteger rational;
  ExactInteger radicand;
  ExactInteger denominator = 1;
  int root_sign = 0;
};

// -1, 0 or +1.
int SignOf(const ExactNumber& value);

// The integer nearest to value * 10^decimals, halves rounded away from zero;
// decimals from 0 to 6.
ExactInteger RoundedToDecimals(const ExactNumber& value, int decimals);

// Whether value * 10^decimals is an integer: the value is written in full
// with that many decimals.
bool HasAtMostDecimals(const ExactNumber& value, int decimals);

// Close to the value in double, for drawing; never for deciding anything
// the steps or the answers show.
double ApproximateValue(const ExactNumber& value);

// The integer that decimal digits write ("0042" is 42).
ExactInteger IntegerOfDigits(const std::string& digits);

// scaled / 10^decimals with a decimal comma and the minus sign U+2212; when
// trim is set, trailing zeros of the fraction and a bare comma are left out
// ("1,5", "−1,2488", "0,000" for zero with three decimals and no trim). Zero
// has no sign.
std::string DecimalText(const ExactInteger& scaled, int decimals, bool trim);

// How the steps show a computed value, with its relation: "= 1,5" when it
// has at most four decimals, else "≈ 5,6699", rounded half away from zero.
std::string ShownValue(const ExactNumber& value);

// The number alone, as in ShownValue: "1,5", "5,6699"; a negative value
// that rounds to zero is "−0,0000".
std::string ShownNumber(const ExactNumber& value);

// An answer: rounded half away from zero to three decimals, "6,432",
// "−1,249"; one that rounds to zero is "0,000".
std::string AnswerNumber(const ExactNumber& value);

}  // namespace lokatrix
