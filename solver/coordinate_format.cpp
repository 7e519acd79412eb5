// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/coordinate_format.h"

#include <cmath>

#include "solver/exact_decimal.h"

namespace lokatrix {

namespace {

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
