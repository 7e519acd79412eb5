// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>

// What the solver stored on its way from the six lengths to P's coordinates,
// value by value as it computed them, so that a derivation shown beside the
// result is that very calculation.

namespace lokatrix {

// The six sides of the triangles P-A-B, P-A-C and P-B-C.
struct TriangleSides {
  float ab;
  float ac;
  float bc;
  float pa;
  float pb;
  float pc;
};

// One of the nine conditions that make data invalid: it holds when
// first + second, added in extended precision and left unrounded, is less
// than third.
struct TriangleCondition {
  float TriangleSides::*first;
  float TriangleSides::*second;
  float TriangleSides::*third;
  // The sides' names, "PA", "AB" ..., and the triangle's, "P, A, B".
  const char* first_name;
  const char* second_name;
  const char* third_name;
  const char* triangle;
};

// Every condition is tested, in this order: three for each triangle.
// clang-format off
inline constexpr std::array<TriangleCondition, 9> kTriangleConditions = {{
    {&TriangleSides::pa, &TriangleSides::pb, &TriangleSides::ab, "PA", "PB", "AB", "P, A, B"},
    {&TriangleSides::pa, &TriangleSides::ab, &TriangleSides::pb, "PA", "AB", "PB", "P, A, B"},
    {&TriangleSides::pb, &TriangleSides::ab, &TriangleSides::pa, "PB", "AB", "PA", "P, A, B"},
    {&TriangleSides::pa, &TriangleSides::pc, &TriangleSides::ac, "PA", "PC", "AC", "P, A, C"},
    {&TriangleSides::pa, &TriangleSides::ac, &TriangleSides::pc, "PA", "AC", "PC", "P, A, C"},
    {&TriangleSides::pc, &TriangleSides::ac, &TriangleSides::pa, "PC", "AC", "PA", "P, A, C"},
    {&TriangleSides::pb, &TriangleSides::pc, &TriangleSides::bc, "PB", "PC", "BC", "P, B, C"},
    {&TriangleSides::pb, &TriangleSides::bc, &TriangleSides::pc, "PB", "BC", "PC", "P, B, C"},
    {&TriangleSides::pc, &TriangleSides::bc, &TriangleSides::pb, "PC", "BC", "PB", "P, B, C"},
}};
// clang-format on

// A condition as it was tested: the two summands, the third side, and
// whether the sum was less.
struct ConditionTested {
  float first;
  float second;
  float third;
  bool held;
};

// Why the calculation ended without coordinates, or kSolved.
enum class SolutionStop : std::uint8_t {
  kSolved,
  kImpossibleTriangle,  // one condition or more held
  kZeroDivisorOfX,      // AC * 2 is zero
  kZeroDivisorOfY,      // BC * 2 is zero
  kXNotFinite,
  kYNotFinite,
  kDepthNotFinite,
  kNegativeDepth,  // t < 0: the triangles exist but no point does
  kZNotFinite,
};

struct SolutionSteps {
  // The lengths as entered: sides.ab is the one derived from AC and BC.
  float oc = 0;
  TriangleSides sides{};
  std::array<ConditionTested, 9> conditions{};
  // Each value is set once it has been stored, so those after a stop are
  // empty: x, y, the squared depth t, z = OC - sqrt(t), and the other mirror
  // solution OC + sqrt(t), above the plane of A, B and C, which the screen
  // never shows.
  std::optional<float> x;
  std::optional<float> y;
  std::optional<float> t;
  std::optional<float> z;
  std::optional<float> mirror_z;
  SolutionStop stop = SolutionStop::kSolved;
};

}  // namespace lokatrix
