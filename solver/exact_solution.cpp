// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/exact_solution.h"

namespace lokatrix {

namespace {

constexpr std::size_t kOcIndex = 2;

// The index of a typed side in ExactSolution::lengths.
std::size_t LengthIndex(Side side) {
  switch (side) {
    case Side::kAC:
      return 0;
    case Side::kBC:
      return 1;
    case Side::kPA:
      return 3;
    case Side::kPB:
      return 4;
    case Side::kPC:
      return 5;
    case Side::kAB:
      break;
  }
  return 0;
}

ExactInteger Units(const ExactSolution& s, Side side) {
  return ExactInteger(LengthOf(s, side).units);
}

// first + second >= third on the lengths in units. With AB, whose square
// AC^2 + BC^2 is an integer: a + b >= AB exactly when (a + b)^2 >= AB^2,
// and a + AB >= b when b - a <= 0 or (b - a)^2 <= AB^2.
bool InequalityHolds(const ExactSolution& s, const TriangleInequality& inequality,
                     const ExactInteger& ab_squared) {
  if (inequality.third == Side::kAB) {
    const ExactInteger sum = Units(s, inequality.first) + Units(s, inequality.second);
    return sum * sum >= ab_squared;
  }
  if (inequality.first == Side::kAB || inequality.second == Side::kAB) {
    const Side other = inequality.first == Side::kAB ? inequality.second : inequality.first;
    const ExactInteger difference = Units(s, inequality.third) - Units(s, other);
    return difference.sign() <= 0 || difference * difference <= ab_squared;
  }
  return Units(s, inequality.first) + Units(s, inequality.second) >= Units(s, inequality.third);
}

// (side^2 + PC^2 - p_side^2) / (2 * side) in metres, from lengths in units.
ExactNumber DistanceFromPlane(const ExactInteger& side, const ExactInteger& pc,
                              const ExactInteger& p_side) {
  return {side * side + pc * pc - p_side * p_side, 0, 2 * side * kUnitsPerMetre, 0};
}

// Once every triangle exists: x, y, t and the two mirror solutions. With
// x = Xn / (Xd * 10^5) and y likewise, t = Tn / (Td * 10^10) where
// Td = Xd^2 Yd^2, and sqrt(t) = sqrt(Tn * Td) / (Td * 10^5).
void SolveCoordinates(ExactSolution& s) {
  const ExactInteger ac = Units(s, Side::kAC);
  const ExactInteger bc = Units(s, Side::kBC);
  const ExactInteger pc = Units(s, Side::kPC);
  if (ac.is_zero()) {
    s.stop = ExactStop::kZeroAc;
    return;
  }
  s.x = DistanceFromPlane(ac, pc, Units(s, Side::kPA));
  if (bc.is_zero()) {
    s.stop = ExactStop::kZeroBc;
    return;
  }
  s.y = DistanceFromPlane(bc, pc, Units(s, Side::kPB));
  // Xd^2 and Yd^2, with Xd = 2 AC and Yd = 2 BC.
  const ExactInteger xd2 = 4 * ac * ac;
  const ExactInteger yd2 = 4 * bc * bc;
  const ExactInteger& xn = s.x->rational;
  const ExactInteger& yn = s.y->rational;
  const ExactInteger td = xd2 * yd2;
  const ExactInteger tn = (pc * pc * xd2 - xn * xn) * yd2 - yn * yn * xd2;
  s.t = ExactNumber{tn, 0, td * kUnitsPerMetre * kUnitsPerMetre, 0};
  if (tn.sign() < 0) {
    s.stop = ExactStop::kNegativeDepth;
    return;
  }
  s.z = ExactNumber{ExactInteger(s.lengths[kOcIndex].units) * td, tn * td, td * kUnitsPerMetre, -1};
  s.mirror_z = s.z;
  s.mirror_z->root_sign = 1;
}

}  // namespace

const char* SideName(Side side) {
  switch (side) {
    case Side::kAB:
      return "AB";
    case Side::kAC:
      return "AC";
    case Side::kBC:
      return "BC";
    case Side::kPA:
      return "PA";
    case Side::kPB:
      return "PB";
    case Side::kPC:
      return "PC";
  }
  return "";
}

const TypedLength& LengthOf(const ExactSolution& solution, Side side) {
  return solution.lengths[LengthIndex(side)];
}

bool TriangleExists(const ExactSolution& solution, int triangle) {
  for (int i = 0; i < kInequalitiesPerTriangle; ++i) {
    if (!solution.inequalities[triangle * kInequalitiesPerTriangle + i]) return false;
  }
  return true;
}

std::optional<ExactSolution> SolveExactly(float ac, float bc, float oc, float pa, float pb,
                                          float pc) {
  ExactSolution s;
  const float singles[] = {ac, bc, oc, pa, pb, pc};
  for (std::size_t i = 0; i < s.lengths.size(); ++i) {
    const std::optional<TypedLength> typed = TypedLengthOf(singles[i]);
    if (!typed) return std::nullopt;
    s.lengths[i] = *typed;
  }
  const ExactInteger ab_squared =
      Units(s, Side::kAC) * Units(s, Side::kAC) + Units(s, Side::kBC) * Units(s, Side::kBC);
  s.ab = ExactNumber{0, ab_squared, kUnitsPerMetre, 1};
  bool all_exist = true;
  for (std::size_t i = 0; i < kTriangleInequalities.size(); ++i) {
    s.inequalities[i] = InequalityHolds(s, kTriangleInequalities[i], ab_squared);
    all_exist = all_exist && s.inequalities[i];
  }
  if (!all_exist) {
    s.stop = ExactStop::kImpossibleTriangle;
    return s;
  }
  SolveCoordinates(s);
  return s;
}

}  // namespace lokatrix
