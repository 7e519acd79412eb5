// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sheet/exercise_list.h"

// Exercises made up from a seed: the same seed and request give the same
// exercises on every machine.

namespace lokatrix {

// What makes an exercise's data invalid.
enum class InvalidKind : std::uint8_t {
  kTriangle,       // one of the triangles P-A-B, P-A-C, P-B-C cannot exist
  kNegativeDepth,  // the triangles exist, but t < 0: no point does
  kZeroAc,         // AC = 0 and PA = PC: A and C are one point
};

// How easy the numbers are.
enum class Level : std::uint8_t {
  kWhole = 1,     // whole metres, and whole answers
  kDecimals = 2,  // one or two decimals, answers within two decimals
  kAny = 3,       // lengths to the centimetre, answers as they come
};

// Versions are lettered A to Z; all of them hold at most kMostRandomExercises
// together, which keeps a sheet's pictures (300 KB each) within reach of a
// small machine.
inline constexpr std::size_t kMostVersions = 26;
inline constexpr std::size_t kMostRandomExercises = 400;

struct RandomRequest {
  std::size_t count = 1;     // exercises on each version's sheet
  std::size_t versions = 1;  // sheets of the same kinds with other numbers
  std::uint64_t seed = 0;
  Level level = Level::kAny;
  // How many exercises of each sheet have invalid data, and their kinds in
  // turn.
  std::size_t invalid = 0;
  std::vector<InvalidKind> kinds = {InvalidKind::kTriangle, InvalidKind::kNegativeDepth};
};

// count exercises for each version, version after version. The exercise
// in the same place on every version is of the same kind and level, and no
// two exercises are the same. None can mislead: a valid one's answers lie at
// least kLeastFromHalf from a rounding half at three decimals, and the
// screen shows them as they are; an invalid one is clearly so, and the
// screen says "Hibás adatok" for it. AC and BC are at least 2 m, OC from 5
// to 20 m, and P lies at least a metre below the plane of A, B and C.
std::vector<Exercise> RandomExercises(const RandomRequest& request);

// How far a made-up answer keeps from a half of the third decimal, in
// metres.
inline constexpr double kLeastFromHalf = 1e-4;

}  // namespace lokatrix
