// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sheet/exercise_list.h"

// Exercises made up from a seed: the same seed gives the same exercises on
// every machine.

namespace lokatrix {

// count valid exercises (the program finds P's coordinates for each), every
// length with at most two decimals: AC and BC in halves of a metre, OC in
// whole metres, and P somewhere below the plane of A, B and C.
std::vector<Exercise> RandomExercises(std::size_t count, std::uint64_t seed);

}  // namespace lokatrix
