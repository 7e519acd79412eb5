// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>

#include "solver/solution_steps.h"

// The consistency test and the trilateration: from the three lengths that fix
// the reference frame (AC, BC, OC) and P's distances from A, B and C, P's
// coordinates in metres, or nothing when the lengths describe no point.

namespace lokatrix {

struct Coordinates {
  float x;
  float y;
  float z;
};

// The frame: O = (0, 0, 0), C = (0, 0, OC), A = (AC, 0, OC), B = (0, BC, OC).
// Of the two mirror solutions the one at or below the plane of A, B and C is
// taken. Inconsistent lengths give no coordinates: an impossible triangle
// P-A-B, P-A-C or P-B-C, a zero divisor (AC or BC zero), a negative squared
// depth, or any result that is not finite.
std::optional<Coordinates> SolvePosition(float ac, float bc, float oc, float pa, float pb,
                                         float pc);

// The same computation with a chosen extended arithmetic: Extended always,
// long double where it is the 80-bit format (see solver/extended_arithmetic.h).
// SolvePosition uses ExtendedArithmetic.
template <typename Arithmetic>
std::optional<Coordinates> SolvePositionWith(float ac, float bc, float oc, float pa, float pb,
                                             float pc);

// The same calculation, with every value it stored on the way. Both come from
// one template, which SolvePosition instantiates keeping nothing, so the two
// always agree and SolvePosition pays nothing for the steps.
SolutionSteps SolvePositionSteps(float ac, float bc, float oc, float pa, float pb, float pc);

template <typename Arithmetic>
SolutionSteps SolvePositionStepsWith(float ac, float bc, float oc, float pa, float pb, float pc);

// The coordinates the steps reached, or nothing when they stopped short.
std::optional<Coordinates> OutcomeOf(const SolutionSteps& steps);

}  // namespace lokatrix
