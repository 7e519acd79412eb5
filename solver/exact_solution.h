// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "solver/exact_number.h"
#include "solver/typed_length.h"

// The calculation in exact mathematics, from the lengths as typed: what a
// student who computes right writes. It stands beside the program's solver
// (solve_position.h), which computes in singles as the screen shows; the
// steps, the page's derivation and the worksheets' key follow this one, and
// say where the screen differs.

namespace lokatrix {

// The six sides of the triangles P-A-B, P-A-C and P-B-C; AB is derived.
enum class Side : std::uint8_t { kAB, kAC, kBC, kPA, kPB, kPC };

// first + second >= third: the triangle inequality, which a triangle needs
// all three of.
struct TriangleInequality {
  Side first;
  Side second;
  Side third;
};

inline constexpr int kTriangles = 3;
inline constexpr int kInequalitiesPerTriangle = 3;

// Three inequalities a triangle, in the order P-A-B, P-A-C, P-B-C.
// clang-format off
inline constexpr std::array<TriangleInequality, kTriangles * kInequalitiesPerTriangle>
    kTriangleInequalities = {{
        {Side::kPA, Side::kPB, Side::kAB}, {Side::kPA, Side::kAB, Side::kPB},
        {Side::kPB, Side::kAB, Side::kPA},
        {Side::kPA, Side::kPC, Side::kAC}, {Side::kPA, Side::kAC, Side::kPC},
        {Side::kPC, Side::kAC, Side::kPA},
        {Side::kPB, Side::kPC, Side::kBC}, {Side::kPB, Side::kBC, Side::kPC},
        {Side::kPC, Side::kBC, Side::kPB},
    }};
// clang-format on

inline constexpr std::array<const char*, kTriangles> kTriangleNames = {"PAB", "PAC", "PBC"};

// "AB", "AC" ...
const char* SideName(Side side);

// Why the exact calculation ends without P, or kSolved.
enum class ExactStop : std::uint8_t {
  kSolved,
  kImpossibleTriangle,  // an inequality fails
  kZeroAc,              // x would be divided by 2 * AC = 0
  kZeroBc,              // y would be divided by 2 * BC = 0
  kNegativeDepth,       // t < 0: the triangles exist but no point does
};

struct ExactSolution {
  // In the order AC, BC, OC, PA, PB, PC, as the program asks for them.
  std::array<TypedLength, 6> lengths;
  // AB = sqrt(AC^2 + BC^2).
  ExactNumber ab;
  // Whether each of kTriangleInequalities holds, decided on the exact
  // values: where AB takes part, by comparing squares with AC^2 + BC^2.
  std::array<bool, kTriangleInequalities.size()> inequalities{};
  // Set as far as the calculation goes: x, y, t = PC^2 - x^2 - y^2 (never
  // cut to fewer decimals), z = OC - sqrt(t), and the other mirror solution
  // OC + sqrt(t), above the plane of A, B and C.
  std::optional<ExactNumber> x;
  std::optional<ExactNumber> y;
  std::optional<ExactNumber> t;
  std::optional<ExactNumber> z;
  std::optional<ExactNumber> mirror_z;
  ExactStop stop = ExactStop::kSolved;
};

// The typed length of a side other than AB, which nobody types.
const TypedLength& LengthOf(const ExactSolution& solution, Side side);

// Whether triangle i (0 to 2) exists: all three of its inequalities hold.
bool TriangleExists(const ExactSolution& solution, int triangle);

// The exact calculation from the singles the entry field returned, or
// nothing when one of them is no typed length (TypedLengthOf).
std::optional<ExactSolution> SolveExactly(float ac, float bc, float oc, float pa, float pb,
                                          float pc);

}  // namespace lokatrix
