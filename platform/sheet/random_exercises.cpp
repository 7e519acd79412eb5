// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sheet/random_exercises.h"

#include <cmath>
#include <random>
#include <string>

#include "entry/nearest_single.h"
#include "solver/exact_solution.h"
#include "solver/solve_position.h"

namespace lokatrix {

namespace {

// The standard fixes mt19937_64's every output; the distributions it leaves
// to each library, so numbers are drawn with plain arithmetic.
struct Draw {
  std::mt19937_64 engine;

  // A whole number from low to high, both included.
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(engine() % static_cast<std::uint64_t>(high - low + 1));
  }
};

// Hundredths of a metre as the field shows them: "7,05", "12,5", "3".
std::string LengthText(std::int64_t hundredths) {
  std::string text = std::to_string(hundredths / 100);
  const std::int64_t rest = hundredths % 100;
  if (rest == 0) return text;
  text += "," + std::to_string(rest / 10);
  if (rest % 10 != 0) text += std::to_string(rest % 10);
  return text;
}

// The distance in hundredths of a metre, rounded half up; doubles and their
// square root are the same on every IEEE machine.
std::int64_t HundredthsApart(double dx, double dy, double dz) {
  return static_cast<std::int64_t>(std::floor(std::sqrt(dx * dx + dy * dy + dz * dz) + 0.5));
}

Exercise DrawExercise(Draw& draw) {
  const std::int64_t ac = draw.Between(4, 24) * 50;  // 2 to 12 m in halves
  const std::int64_t bc = draw.Between(4, 24) * 50;
  const std::int64_t oc = draw.Between(5, 20) * 100;
  // P within a few metres of the frame's corner at C, at least a metre below
  // the plane of A, B and C and above O's floor.
  const std::int64_t x = draw.Between(-300, ac + 300);
  const std::int64_t y = draw.Between(-300, bc + 300);
  const std::int64_t z = draw.Between(0, oc - 100);
  const double depth = static_cast<double>(z - oc);
  const auto d = [](std::int64_t value) { return static_cast<double>(value); };
  Exercise exercise;
  exercise.lengths = {LengthText(ac),
                      LengthText(bc),
                      LengthText(oc),
                      LengthText(HundredthsApart(d(x - ac), d(y), depth)),
                      LengthText(HundredthsApart(d(x), d(y - bc), depth)),
                      LengthText(HundredthsApart(d(x), d(y), depth))};
  return exercise;
}

// Both the screen and the exact calculation find P, so that the key's
// answer is never "Hibás adatok" beside a screen that shows coordinates, or
// the other way round.
bool IsSolved(const Exercise& exercise) {
  float value[kLengthsPerExercise];
  for (std::size_t i = 0; i < kLengthsPerExercise; ++i) {
    std::string decimal = exercise.lengths[i];
    for (char& c : decimal) c = c == ',' ? '.' : c;
    value[i] = NearestSingle(decimal);
  }
  const std::optional<ExactSolution> exact =
      SolveExactly(value[0], value[1], value[2], value[3], value[4], value[5]);
  return SolvePosition(value[0], value[1], value[2], value[3], value[4], value[5]).has_value() &&
         exact && exact->stop == ExactStop::kSolved;
}

}  // namespace

std::vector<Exercise> RandomExercises(std::size_t count, std::uint64_t seed) {
  Draw draw{std::mt19937_64(seed)};
  std::vector<Exercise> exercises;
  while (exercises.size() < count) {
    Exercise exercise = DrawExercise(draw);
    if (IsSolved(exercise)) exercises.push_back(std::move(exercise));
  }
  return exercises;
}

}  // namespace lokatrix
