// SPDX-License-Identifier: GPL-2.0-or-later
#include "spatial_view/view_solution.h"

#include <cmath>

#include "solver/exact_decimal.h"
#include "solver/exact_number.h"
#include "solver/exact_solution.h"
#include "solver/solve_position.h"

namespace lokatrix {

namespace {

constexpr int kViewDecimals = 4;

PointTexts TextsOf(float x, float y, float z) {
  return {ViewNumber(x), ViewNumber(y), ViewNumber(z)};
}

}  // namespace

// Works on the magnitude as a string of digits without a decimal point, the last four being the
// decimals, and puts the sign back at the end: 18.75 gives "187500", which splits into "18" and
// "7500" and reads "18,75".
std::string ViewNumber(float value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nem szám" : value < 0 ? "−∞" : "∞";
  std::string digits = RoundToDecimals(ExactDecimalOf(std::fabs(value)), kViewDecimals);
  // A value below 1 may have too few digits to split. Padding to five leaves one for the whole
  // part: 0.05 gives "500", then "00500", and reads "0,05".
  if (digits.size() <= kViewDecimals) digits.insert(0, kViewDecimals + 1 - digits.size(), '0');
  std::string whole = digits.substr(0, digits.size() - kViewDecimals);
  std::string fraction = digits.substr(digits.size() - kViewDecimals);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  // Tested after rounding, so that −0.00001 and negative zero read "0" without a minus sign.
  const bool zero = whole == "0" && fraction.empty();
  std::string text = (std::signbit(value) && !zero) ? "−" : "";
  text += whole;
  if (!fraction.empty()) text += "," + fraction;
  return text;
}

std::string NamedPoint(const std::string& name, const PointTexts& texts) {
  return name + "(" + texts.x + "; " + texts.y + "; " + texts.z + ")";
}

std::string LengthText(float length) {
  constexpr double kScales[] = {1, 10, 100, 1000, 10000, 100000};
  // Written as a negation so that NaN fails it too. The upper bound keeps the scaled value below
  // 1e12, well within long long.
  if (!(length >= 0 && length < 1e7f)) return ViewNumber(length);
  for (int decimals = 0; decimals <= 5; ++decimals) {
    // Fewest decimals first, so the first match is the shortest text. 16.44f fails as 16 and as
    // 16.4, then 1644 / 100 gives the same single back.
    const double scaled = std::nearbyint(static_cast<double>(length) * kScales[decimals]);
    if (static_cast<float>(scaled / kScales[decimals]) != length) continue;
    std::string digits;
    // The test for empty digits lets a length of 0 still yield one "0".
    for (auto rest = static_cast<long long>(scaled); digits.empty() || rest > 0; rest /= 10)
      digits.insert(digits.begin(), static_cast<char>('0' + rest % 10));
    if (decimals == 0) return digits;
    const std::size_t wanted = static_cast<std::size_t>(decimals) + 1;
    const std::string padded =
        digits.size() < wanted ? std::string(wanted - digits.size(), '0') + digits : digits;
    const std::size_t point = padded.size() - static_cast<std::size_t>(decimals);
    return padded.substr(0, point) + "," + padded.substr(point);
  }
  // No decimal of up to five places is this single, as with a third, which reads "0,3333".
  return ViewNumber(length);
}

ViewSolution ViewSolutionOf(const std::array<float, 6>& l) {
  const SolutionSteps steps = SolvePositionSteps(l[0], l[1], l[2], l[3], l[4], l[5]);
  ViewSolution solution;
  solution.stop = steps.stop;
  // The index stays -1 when no condition held.
  for (std::size_t i = 0; i < steps.conditions.size(); ++i) {
    if (steps.conditions[i].held) {
      solution.first_condition = static_cast<int>(i);
      break;
    }
  }
  // Both points stay empty on this return, so callers must test them before use.
  if (steps.stop != SolutionStop::kSolved || !steps.x || !steps.y || !steps.z || !steps.mirror_z)
    return solution;
  // The labels carry the exact steps' numbers; the screen's singles only
  // where the exact calculation reaches no P (a degenerate case the singles
  // pass).
  const std::optional<ExactSolution> exact = SolveExactly(l[0], l[1], l[2], l[3], l[4], l[5]);
  if (exact && exact->stop == ExactStop::kSolved) {
    const PointTexts p{ShownNumber(*exact->x), ShownNumber(*exact->y), ShownNumber(*exact->z)};
    solution.p = p;
    // The mirror point differs from P in z alone; x and y are reused as text.
    solution.mirror = PointTexts{p.x, p.y, ShownNumber(*exact->mirror_z)};
  } else {
    solution.p = TextsOf(*steps.x, *steps.y, *steps.z);
    solution.mirror = TextsOf(*steps.x, *steps.y, *steps.mirror_z);
  }
  return solution;
}

}  // namespace lokatrix
