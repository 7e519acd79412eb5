// SPDX-License-Identifier: GPL-2.0-or-later
#include "spatial_view/turns.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace lokatrix {

namespace {

// Pi / 2 in three parts, the first two with their low bits zero, so that a
// whole number of quarter turns up to 2^20 is taken off exactly.
constexpr double kQuarter1 = 1.57079632673412561417e+00;
constexpr double kQuarter2 = 6.07710050630396597660e-11;
constexpr double kQuarter3 = 2.02226624879595063154e-21;

// 1 / n!, with the sign of (-1)^(n/2 rounded down).
constexpr double SignedInverseFactorial(int n) {
  double product = 1;
  for (int k = 2; k <= n; ++k) product *= k;
  return ((n / 2) % 2 == 0 ? 1 : -1) / product;
}

// The coefficients of the Taylor series on -pi/4 to pi/4, from the term of
// x^21 (sine) or x^20 (cosine), whose successors are below 10^-22 there,
// down to that of x^3 or x^4; summed from the smallest term.
template <int kHighest, int kLowest>
constexpr std::array<double, (kHighest - kLowest) / 2 + 1> kTerms = [] {
  std::array<double, (kHighest - kLowest) / 2 + 1> terms{};
  for (std::size_t i = 0; i < terms.size(); ++i)
    terms[i] = SignedInverseFactorial(kHighest - 2 * static_cast<int>(i));
  return terms;
}();

double SineNear(double x) {
  const double x2 = x * x;
  double sum = 0;
  for (const double term : kTerms<21, 3>) sum = term + x2 * sum;
  return x + x * x2 * sum;
}

double CosineNear(double x) {
  const double x2 = x * x;
  double sum = 0;
  for (const double term : kTerms<20, 4>) sum = term + x2 * sum;
  return 1 - 0.5 * x2 + x2 * x2 * sum;
}

}  // namespace

SineCosine SinCos(double radians) {
  const double quarters = std::nearbyint(radians * (2 / std::numbers::pi));
  const double r = ((radians - quarters * kQuarter1) - quarters * kQuarter2) - quarters * kQuarter3;
  const double s = SineNear(r);
  const double c = CosineNear(r);
  switch (static_cast<long long>(quarters) & 3) {
    case 0:
      return {s, c};
    case 1:
      return {c, -s};
    case 2:
      return {-s, -c};
    default:
      return {-c, s};
  }
}

double WithinOneTurn(double degrees) {
  const double turned = degrees - 360 * std::floor((degrees + 180) / 360);
  return turned >= 180 ? turned - 360 : turned;
}

}  // namespace lokatrix
