// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/solve_position.h"

#include <cmath>
#include <type_traits>
#include <utility>

#include "solver/extended_arithmetic.h"

namespace lokatrix {

namespace {

// The calculation is written once, over where it keeps its steps:
// SolutionSteps keeps every value as it is stored, NoSteps keeps nothing, so
// that SolvePosition compiles to the bare calculation and the steps shown
// beside a result are still the very values it came from.
struct NoSteps {};

template <typename Steps>
inline constexpr bool kKeepsSteps = std::is_same_v<Steps, SolutionSteps>;

template <typename Steps, typename Field, typename Value>
void Keep(Steps& steps, Field SolutionSteps::*field, const Value& value) {
  if constexpr (kKeepsSteps<Steps>) steps.*field = value;
}

// The calculation ends without coordinates, and the steps say why.
template <typename Steps>
std::optional<Coordinates> Stop(Steps& steps, SolutionStop stop) {
  Keep(steps, &SolutionSteps::stop, stop);
  return std::nullopt;
}

// Condition i of kTriangleConditions, tested and kept: whether it held. The
// index is a template argument, so that the sides it compares are fixed
// when it compiles.
template <typename Arithmetic, std::size_t i, typename Steps>
bool ConditionHolds(const TriangleSides& sides, Steps& steps) {
  constexpr TriangleCondition condition = kTriangleConditions[i];
  const float first = sides.*condition.first;
  const float second = sides.*condition.second;
  const float third = sides.*condition.third;
  const Arithmetic sum = Widen<Arithmetic>(first) + Widen<Arithmetic>(second);
  const bool held = sum < Widen<Arithmetic>(third);
  if constexpr (kKeepsSteps<Steps>) steps.conditions[i] = {first, second, third, held};
  return held;
}

// All nine conditions are tested, in order, and each is kept (none is
// skipped once one holds); a degenerate triangle, where the sum equals the
// third side, passes.
template <typename Arithmetic, typename Steps, std::size_t... i>
bool HasImpossibleTriangle(const TriangleSides& sides, Steps& steps, std::index_sequence<i...>) {
  bool impossible = false;
  ((impossible |= ConditionHolds<Arithmetic, i>(sides, steps)), ...);
  return impossible;
}

// (side * side + (pc * pc - p_side * p_side)) / (side * 2): P's signed
// distance from the plane through C perpendicular to the side, or nothing
// when the divisor is zero.
template <typename Arithmetic>
std::optional<float> DistanceFromPlane(float side, float pc, float p_side) {
  const auto w = [](float value) { return Widen<Arithmetic>(value); };
  const Arithmetic divisor = w(side) * WidenConstant<Arithmetic>(2.0);
  if (divisor == WidenConstant<Arithmetic>(0.0)) return std::nullopt;
  return Narrow((w(side) * w(side) + (w(pc) * w(pc) - w(p_side) * w(p_side))) / divisor);
}

// Once every triangle exists: x, y, the squared depth and the two mirror
// solutions.
template <typename Arithmetic, typename Steps>
std::optional<Coordinates> SolveCoordinates(const TriangleSides& s, float oc, Steps& steps) {
  const auto w = [](float value) { return Widen<Arithmetic>(value); };
  const std::optional<float> x = DistanceFromPlane<Arithmetic>(s.ac, s.pc, s.pa);
  if (!x) return Stop(steps, SolutionStop::kZeroDivisorOfX);
  Keep(steps, &SolutionSteps::x, *x);
  if (!std::isfinite(*x)) return Stop(steps, SolutionStop::kXNotFinite);
  const std::optional<float> y = DistanceFromPlane<Arithmetic>(s.bc, s.pc, s.pb);
  if (!y) return Stop(steps, SolutionStop::kZeroDivisorOfY);
  Keep(steps, &SolutionSteps::y, *y);
  if (!std::isfinite(*y)) return Stop(steps, SolutionStop::kYNotFinite);

  // The squared depth below the plane of A, B and C, cut down to six
  // decimals; the floor works on the unrounded extended value.
  const Arithmetic million = WidenConstant<Arithmetic>(1e6);
  const float t =
      Narrow(Floor((w(s.pc) * w(s.pc) - w(*x) * w(*x) - w(*y) * w(*y)) * million) / million);
  Keep(steps, &SolutionSteps::t, t);
  if (!std::isfinite(t)) return Stop(steps, SolutionStop::kDepthNotFinite);
  if (t < 0) return Stop(steps, SolutionStop::kNegativeDepth);

  // Of the two mirror solutions the one at or below the plane is P; the
  // other is kept for the derivation, computed the same way.
  const Arithmetic depth = Sqrt(w(t));
  const float z = Narrow(w(oc) - depth);
  Keep(steps, &SolutionSteps::z, z);
  if constexpr (kKeepsSteps<Steps>) steps.mirror_z = Narrow(w(oc) + depth);
  if (!std::isfinite(z)) return Stop(steps, SolutionStop::kZNotFinite);
  return Coordinates{*x, *y, z};
}

template <typename Arithmetic, typename Steps>
std::optional<Coordinates> Calculate(float ac, float bc, float oc, float pa, float pb, float pc,
                                     Steps& steps) {
  const auto w = [](float value) { return Widen<Arithmetic>(value); };
  const TriangleSides sides = {Narrow(Sqrt(w(ac) * w(ac) + w(bc) * w(bc))), ac, bc, pa, pb, pc};
  Keep(steps, &SolutionSteps::oc, oc);
  Keep(steps, &SolutionSteps::sides, sides);
  if (HasImpossibleTriangle<Arithmetic>(sides, steps,
                                        std::make_index_sequence<kTriangleConditions.size()>())) {
    return Stop(steps, SolutionStop::kImpossibleTriangle);
  }
  return SolveCoordinates<Arithmetic>(sides, oc, steps);
}

}  // namespace

template <typename Arithmetic>
SolutionSteps SolvePositionStepsWith(float ac, float bc, float oc, float pa, float pb, float pc) {
  SolutionSteps steps;
  Calculate<Arithmetic>(ac, bc, oc, pa, pb, pc, steps);
  return steps;
}

template <typename Arithmetic>
std::optional<Coordinates> SolvePositionWith(float ac, float bc, float oc, float pa, float pb,
                                             float pc) {
  NoSteps none;
  return Calculate<Arithmetic>(ac, bc, oc, pa, pb, pc, none);
}

std::optional<Coordinates> OutcomeOf(const SolutionSteps& steps) {
  if (steps.stop != SolutionStop::kSolved) return std::nullopt;
  return Coordinates{*steps.x, *steps.y, *steps.z};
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
