// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>

#include "solver/solution_steps.h"

// What the view takes from the calculation: whether the six lengths give P
// and why not, as the screen shows it (the program's solver), and P's and
// P''s coordinates as the exact steps write them (solver/exact_solution.h).
// The one place that knows which calculation the view follows.

namespace lokatrix {

// A point's coordinates as the steps write them: "1,5", "2", "5,6699".
struct PointTexts {
  std::string x;
  std::string y;
  std::string z;
};

// A point named with its coordinates: "P(1,5; 2; 5,6699)".
std::string NamedPoint(const std::string& name, const PointTexts& texts);

struct ViewSolution {
  SolutionStop stop = SolutionStop::kSolved;
  // The first of kTriangleConditions that held, for kImpossibleTriangle.
  int first_condition = -1;
  std::optional<PointTexts> p;
  std::optional<PointTexts> mirror;
};

// The steps of the six lengths AC, BC, OC, PA, PB, PC.
ViewSolution ViewSolutionOf(const std::array<float, 6>& lengths);

// A number as the steps write it: rounded half away from zero to four
// decimals on the exact value, trailing zeros dropped, decimal comma, minus
// sign U+2212 ("5,6699", "−1", "18,75").
std::string ViewNumber(float value);

// A length as it was typed: the shortest decimal of at most five decimals
// that the single is ("16,44" for 16.440001, "0,12345"), with a decimal
// comma; ViewNumber's text for a value no entry field gives.
std::string LengthText(float length);

}  // namespace lokatrix
