// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/solve_position.h"

#include <array>
#include <cmath>

#include "solver/extended_arithmetic.h"

namespace lokatrix {

namespace {

// The sides of one triangle condition: it holds when first + second, added in
// extended precision and left unrounded, is less than third.
struct TriangleCondition {
  float first;
  float second;
  float third;
};

// All nine conditions are tested, in this order; a degenerate triangle, where
// the sum equals the third side, passes.
template <typename Arithmetic>
bool HasImpossibleTriangle(float ab, float ac, float bc, float pa, float pb, float pc) {
  // One row per triangle: P-A-B, P-A-C, P-B-C.
  // clang-format off
  const std::array<TriangleCondition, 9> conditions = {{
      {pa, pb, ab}, {pa, ab, pb}, {pb, ab, pa},
      {pa, pc, ac}, {pa, ac, pc}, {pc, ac, pa},
      {pb, pc, bc}, {pb, bc, pc}, {pc, bc, pb},
  }};
  // clang-format on
  bool impossible = false;
  for (const TriangleCondition& condition : conditions) {
    const Arithmetic sum = Widen<Arithmetic>(condition.first) + Widen<Arithmetic>(condition.second);
    if (sum < Widen<Arithmetic>(condition.third)) impossible = true;
  }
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
  const float distance =
      Narrow((w(side) * w(side) + (w(pc) * w(pc) - w(p_side) * w(p_side))) / divisor);
  if (!std::isfinite(distance)) return std::nullopt;
  return distance;
}

}  // namespace

template <typename Arithmetic>
std::optional<Coordinates> SolvePositionWith(float ac, float bc, float oc, float pa, float pb,
                                             float pc) {
  const auto w = [](float value) { return Widen<Arithmetic>(value); };
  const float ab = Narrow(Sqrt(w(ac) * w(ac) + w(bc) * w(bc)));
  if (HasImpossibleTriangle<Arithmetic>(ab, ac, bc, pa, pb, pc)) return std::nullopt;

  const std::optional<float> x = DistanceFromPlane<Arithmetic>(ac, pc, pa);
  const std::optional<float> y = DistanceFromPlane<Arithmetic>(bc, pc, pb);
  if (!x || !y) return std::nullopt;

  // The squared depth below the plane of A, B and C, cut down to six
  // decimals; the floor works on the unrounded extended value.
  const Arithmetic million = WidenConstant<Arithmetic>(1e6);
  const float t =
      Narrow(Floor((w(pc) * w(pc) - w(*x) * w(*x) - w(*y) * w(*y)) * million) / million);
  if (!std::isfinite(t) || t < 0) return std::nullopt;

  const float z = Narrow(w(oc) - Sqrt(w(t)));
  if (!std::isfinite(z)) return std::nullopt;
  return Coordinates{*x, *y, z};
}

template std::optional<Coordinates> SolvePositionWith<Extended>(float, float, float, float, float,
                                                                float);
#if LOKATRIX_X87_LONG_DOUBLE
template std::optional<Coordinates> SolvePositionWith<long double>(float, float, float, float,
                                                                   float, float);
#endif

std::optional<Coordinates> SolvePosition(float ac, float bc, float oc, float pa, float pb,
                                         float pc) {
  return SolvePositionWith<ExtendedArithmetic>(ac, bc, oc, pa, pb, pc);
}

}  // namespace lokatrix
