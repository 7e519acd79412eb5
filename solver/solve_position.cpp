// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/solve_position.h"

#include <cmath>

#include "solver/extended_arithmetic.h"

namespace lokatrix {

namespace {

// All nine conditions are tested, in order, and each is recorded; a
// degenerate triangle, where the sum equals the third side, passes.
template <typename Arithmetic>
bool TestTriangles(SolutionSteps& steps) {
  bool impossible = false;
  for (std::size_t i = 0; i < kTriangleConditions.size(); ++i) {
    const TriangleCondition& condition = kTriangleConditions[i];
    ConditionTested& tested = steps.conditions[i];
    tested.first = steps.sides.*condition.first;
    tested.second = steps.sides.*condition.second;
    tested.third = steps.sides.*condition.third;
    const Arithmetic sum = Widen<Arithmetic>(tested.first) + Widen<Arithmetic>(tested.second);
    tested.held = sum < Widen<Arithmetic>(tested.third);
    if (tested.held) impossible = true;
  }
  return impossible;
}

// (side * side + (pc * pc - p_side * p_side)) / (side * 2): P's signed
// distance from the plane through C perpendicular to the side, stored in
// distance unless the divisor is zero.
template <typename Arithmetic>
bool DistanceFromPlane(float side, float pc, float p_side, std::optional<float>& distance) {
  const auto w = [](float value) { return Widen<Arithmetic>(value); };
  const Arithmetic divisor = w(side) * WidenConstant<Arithmetic>(2.0);
  if (divisor == WidenConstant<Arithmetic>(0.0)) return false;
  distance = Narrow((w(side) * w(side) + (w(pc) * w(pc) - w(p_side) * w(p_side))) / divisor);
  return true;
}

// Steps 4 to 7 once every triangle exists: x, y, the squared depth and the
// two mirror solutions; returns where they stopped.
template <typename Arithmetic>
SolutionStop SolveCoordinates(SolutionSteps& steps) {
  const auto w = [](float value) { return Widen<Arithmetic>(value); };
  const TriangleSides& s = steps.sides;
  if (!DistanceFromPlane<Arithmetic>(s.ac, s.pc, s.pa, steps.x))
    return SolutionStop::kZeroDivisorOfX;
  if (!std::isfinite(*steps.x)) return SolutionStop::kXNotFinite;
  if (!DistanceFromPlane<Arithmetic>(s.bc, s.pc, s.pb, steps.y))
    return SolutionStop::kZeroDivisorOfY;
  if (!std::isfinite(*steps.y)) return SolutionStop::kYNotFinite;

  // The squared depth below the plane of A, B and C, cut down to six
  // decimals; the floor works on the unrounded extended value.
  const float x = *steps.x;
  const float y = *steps.y;
  const Arithmetic million = WidenConstant<Arithmetic>(1e6);
  steps.t = Narrow(Floor((w(s.pc) * w(s.pc) - w(x) * w(x) - w(y) * w(y)) * million) / million);
  if (!std::isfinite(*steps.t)) return SolutionStop::kDepthNotFinite;
  if (*steps.t < 0) return SolutionStop::kNegativeDepth;

  // Of the two mirror solutions the one at or below the plane is P; the
  // other is kept for the derivation, computed the same way.
  const Arithmetic depth = Sqrt(w(*steps.t));
  steps.z = Narrow(w(steps.oc) - depth);
  steps.mirror_z = Narrow(w(steps.oc) + depth);
  if (!std::isfinite(*steps.z)) return SolutionStop::kZNotFinite;
  return SolutionStop::kSolved;
}

}  // namespace

template <typename Arithmetic>
SolutionSteps SolvePositionStepsWith(float ac, float bc, float oc, float pa, float pb, float pc) {
  const auto w = [](float value) { return Widen<Arithmetic>(value); };
  SolutionSteps steps;
  steps.oc = oc;
  steps.sides = {Narrow(Sqrt(w(ac) * w(ac) + w(bc) * w(bc))), ac, bc, pa, pb, pc};
  steps.stop = TestTriangles<Arithmetic>(steps) ? SolutionStop::kImpossibleTriangle
                                                : SolveCoordinates<Arithmetic>(steps);
  return steps;
}

std::optional<Coordinates> OutcomeOf(const SolutionSteps& steps) {
  if (steps.stop != SolutionStop::kSolved) return std::nullopt;
  return Coordinates{*steps.x, *steps.y, *steps.z};
}

template <typename Arithmetic>
std::optional<Coordinates> SolvePositionWith(float ac, float bc, float oc, float pa, float pb,
                                             float pc) {
  return OutcomeOf(SolvePositionStepsWith<Arithmetic>(ac, bc, oc, pa, pb, pc));
}

template SolutionSteps SolvePositionStepsWith<Extended>(float, float, float, float, float, float);
template std::optional<Coordinates> SolvePositionWith<Extended>(float, float, float, float, float,
                                                                float);
#if LOKATRIX_X87_LONG_DOUBLE
template SolutionSteps SolvePositionStepsWith<long double>(float, float, float, float, float,
                                                           float);
template std::optional<Coordinates> SolvePositionWith<long double>(float, float, float, float,
                                                                   float, float);
#endif

SolutionSteps SolvePositionSteps(float ac, float bc, float oc, float pa, float pb, float pc) {
  return SolvePositionStepsWith<ExtendedArithmetic>(ac, bc, oc, pa, pb, pc);
}

std::optional<Coordinates> SolvePosition(float ac, float bc, float oc, float pa, float pb,
                                         float pc) {
  return SolvePositionWith<ExtendedArithmetic>(ac, bc, oc, pa, pb, pc);
}

}  // namespace lokatrix
