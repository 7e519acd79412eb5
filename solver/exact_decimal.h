// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

// A single written exactly in decimal, and rounded from there: every
// number the program shows is rounded on the exact value of the single, not
// on a decimal approximation of it.

namespace lokatrix {

// A non-negative number written exactly in decimal: its digits, of which the
// last fraction_digits stand after the point.
struct ExactDecimal {
  std::string digits;
  int fraction_digits;
};

// The exact decimal value of a finite, non-negative single.
ExactDecimal ExactDecimalOf(float magnitude);

// The digits without leading zeros; "0" when nothing is left.
std::string WithoutLeadingZeros(const std::string& digits);

// The integer nearest to the number times 10^decimals, halves rounded away
// from zero, as digits without leading zeros; decimals may be negative
// (rounding to tens, hundreds ...).
std::string RoundToDecimals(const ExactDecimal& exact, int decimals);

}  // namespace lokatrix
