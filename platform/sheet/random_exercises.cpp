// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sheet/random_exercises.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "entry/nearest_single.h"
#include "platform/sheet/grid_points.h"
#include "solver/exact_decimal.h"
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

// The six lengths in whole units of 1/unit metre.
struct Lengths {
  std::int64_t ac;
  std::int64_t bc;
  std::int64_t oc;
  std::int64_t pa;
  std::int64_t pb;
  std::int64_t pc;
  std::int64_t unit;
};

// Units a metre: lengths to the centimetre, and the grids of the easier
// levels (halves, quarters and fifths make one or two decimals).
constexpr std::int64_t kCentimetres = 100;
constexpr std::array<std::int64_t, 3> kDecimalUnits = {2, 4, 5};
// How far the grid searches go, in units: 20 m for whole metres; 40 units
// keep quarters and fifths within 10 and 8 m.
constexpr std::int32_t kWholeSearch = 20;
constexpr std::int32_t kDecimalSearch = 40;

// What one place on every version's sheet holds.
struct Place {
  std::optional<InvalidKind> invalid;
  std::int64_t unit;
  int triangle;  // 0, 1, 2: which of P-A-B, P-A-C, P-B-C fails, for kTriangle
};

// Hundredths of a metre as the field shows them: "7,05", "12,5", "3".
std::string HundredthsText(std::int64_t hundredths) {
  std::string text = std::to_string(hundredths / 100);
  const std::int64_t rest = hundredths % 100;
  if (rest == 0) return text;
  text += "," + std::to_string(rest / 10);
  if (rest % 10 != 0) text += std::to_string(rest % 10);
  return text;
}

Exercise ExerciseOf(const Lengths& lengths) {
  const std::int64_t scale = kCentimetres / lengths.unit;
  Exercise exercise;
  const std::array<std::int64_t, kLengthsPerExercise> values = {lengths.ac, lengths.bc, lengths.oc,
                                                                lengths.pa, lengths.pb, lengths.pc};
  for (std::size_t i = 0; i < kLengthsPerExercise; ++i)
    exercise.lengths[i] = HundredthsText(values[i] * scale);
  return exercise;
}

// The distance in hundredths of a metre, rounded half up; doubles and their
// square root are the same on every IEEE machine.
std::int64_t HundredthsApart(double squared) {
  return static_cast<std::int64_t>(std::floor(std::sqrt(squared) + 0.5));
}

// P within a few metres of the frame's corner at C, at least a metre below
// the plane of A, B and C and above O's floor; the depth is imaginary
// (t = -depth²) for a point that cannot be.
Lengths DrawCentimetres(Draw& draw, bool real) {
  const std::int64_t ac = draw.Between(4, 24) * 50;  // 2 to 12 m in halves
  const std::int64_t bc = draw.Between(4, 24) * 50;
  const std::int64_t oc = draw.Between(5, 20) * 100;
  const std::int64_t x = draw.Between(-300, ac + 300);
  const std::int64_t y = draw.Between(-300, bc + 300);
  const auto d = [](std::int64_t value) { return static_cast<double>(value); };
  // P's height above O, or how far below the plane the point is not.
  const double depth = real ? d(oc - draw.Between(0, oc - 100)) : d(draw.Between(100, 300));
  const double depth_squared = real ? depth * depth : -depth * depth;
  const auto apart = [&](std::int64_t dx, std::int64_t dy) {
    const double squared = d(dx) * d(dx) + d(dy) * d(dy) + depth_squared;
    return squared > 0 ? HundredthsApart(squared) : -1;
  };
  return {ac, bc, oc, apart(x - ac, y), apart(x, y - bc), apart(x, y), kCentimetres};
}

// The grid points a place draws from: real or not, with AC and BC at least
// 2 m, the depth at least a metre, and for decimals at least three of the
// five lengths of P's frame off the whole metre.
std::vector<GridPoint> Candidates(std::int64_t unit, bool real) {
  const std::vector<GridPoint>& all = GridPoints(unit == 1 ? kWholeSearch : kDecimalSearch);
  std::vector<GridPoint> chosen;
  for (const GridPoint& point : all) {
    if (point.real != real || point.ac < 2 * unit || point.bc < 2 * unit) continue;
    if (point.depth < unit) continue;
    int decimals = 0;
    for (const std::int64_t length : {point.ac, point.bc, point.pa, point.pb, point.pc})
      decimals += length % unit != 0;
    if (unit > 1 && decimals < 3) continue;
    chosen.push_back(point);
  }
  return chosen;
}

Lengths DrawGrid(Draw& draw, const std::vector<GridPoint>& candidates, std::int64_t unit) {
  const GridPoint& point =
      candidates[static_cast<std::size_t>(draw.Between(0, std::ssize(candidates) - 1))];
  // OC from 5 to 20 m, and P not below O's floor.
  const std::int64_t lowest = point.real ? std::max<std::int64_t>(5 * unit, point.depth) : 5 * unit;
  const std::int64_t oc = draw.Between(lowest, 20 * unit);
  return {point.ac, point.bc, oc, point.pa, point.pb, point.pc, unit};
}

// One side made longer than the other two together, by a metre to three.
Lengths BreakTriangle(Draw& draw, Lengths lengths, int triangle) {
  const std::int64_t beyond = lengths.unit + draw.Between(0, 2 * lengths.unit);
  const double ab =
      std::sqrt(static_cast<double>(lengths.ac * lengths.ac + lengths.bc * lengths.bc));
  if (triangle == 0)
    lengths.pb =
        static_cast<std::int64_t>(std::ceil(static_cast<double>(lengths.pa) + ab)) + beyond;
  else if (triangle == 1)
    lengths.pa = lengths.pc + lengths.ac + beyond;
  else
    lengths.pb = lengths.pc + lengths.bc + beyond;
  return lengths;
}

constexpr int kLeastFromHalfMillionths = static_cast<int>(kLeastFromHalf * 1e6 + 0.5);

// The exact answer rounded half away from zero to thousandths, or nothing
// when it lies within kLeastFromHalf of a half. Rounded to millionths first,
// it is off by half a millionth at most, so a rounding 101 millionths from
// the half keeps the exact value more than 100 away.
std::optional<std::int64_t> ClearThousandths(const ExactNumber& value) {
  const ExactInteger millionths = RoundedToDecimals(value, 6);
  const ExactInteger rest = (millionths < 0 ? -millionths : millionths) % 1000;
  const ExactInteger from_half = rest > 500 ? rest - 500 : 500 - rest;
  if (from_half <= kLeastFromHalfMillionths) return std::nullopt;
  return RoundedToDecimals(value, 3).convert_to<std::int64_t>();
}

// The screen's value as thousandths, rounded on the single's exact value as
// the result display rounds it; nothing for "-0.000", which no answer is.
std::optional<std::int64_t> ShownThousandths(float value) {
  const std::int64_t magnitude = std::stoll(RoundToDecimals(ExactDecimalOf(std::abs(value)), 3));
  if (value < 0 && magnitude == 0) return std::nullopt;
  return value < 0 ? -magnitude : magnitude;
}

// The singles the entry field returns for the exercise's lengths.
std::array<float, kLengthsPerExercise> Singles(const Exercise& exercise) {
  std::array<float, kLengthsPerExercise> value{};
  for (std::size_t i = 0; i < kLengthsPerExercise; ++i) {
    std::string decimal = exercise.lengths[i];
    for (char& c : decimal) c = c == ',' ? '.' : c;
    value[i] = NearestSingle(decimal);
  }
  return value;
}

// Which triangles do not exist, as bits 1, 2 and 4 for P-A-B, P-A-C, P-B-C.
int MissingTriangles(const ExactSolution& exact) {
  int missing = 0;
  for (int triangle = 0; triangle < kTriangles; ++triangle)
    missing |= TriangleExists(exact, triangle) ? 0 : 1 << triangle;
  return missing;
}

// Whether the valid exercise's exact answers are clear of every rounding
// half and the screen shows them.
bool ShowsClearAnswers(const ExactSolution& exact, const SolutionSteps& screen) {
  const std::array<std::pair<const ExactNumber*, float>, 3> answers = {
      {{&*exact.x, *screen.x}, {&*exact.y, *screen.y}, {&*exact.z, *screen.z}}};
  for (const auto& [value, shown] : answers) {
    const std::optional<std::int64_t> thousandths = ClearThousandths(*value);
    if (!thousandths || ShownThousandths(shown) != *thousandths) return false;
  }
  return true;
}

// Whether the exercise is what the place asks for and cannot mislead: the
// exact calculation and the screen end alike.
bool IsFair(const Lengths& lengths, const Place& place) {
  const std::array<float, kLengthsPerExercise> v = Singles(ExerciseOf(lengths));
  const SolutionSteps screen = SolvePositionSteps(v[0], v[1], v[2], v[3], v[4], v[5]);
  const std::optional<ExactSolution> exact = SolveExactly(v[0], v[1], v[2], v[3], v[4], v[5]);
  if (!exact) return false;
  if (!place.invalid) {
    return exact->stop == ExactStop::kSolved && screen.stop == SolutionStop::kSolved &&
           ShowsClearAnswers(*exact, screen);
  }
  switch (*place.invalid) {
    case InvalidKind::kTriangle:
      return exact->stop == ExactStop::kImpossibleTriangle &&
             MissingTriangles(*exact) == 1 << place.triangle &&
             screen.stop == SolutionStop::kImpossibleTriangle;
    case InvalidKind::kNegativeDepth:
      return exact->stop == ExactStop::kNegativeDepth &&
             screen.stop == SolutionStop::kNegativeDepth;
    case InvalidKind::kZeroAc:
      return exact->stop == ExactStop::kZeroAc && screen.stop == SolutionStop::kZeroDivisorOfX;
  }
  return false;
}

// The unit, the kind and the failing triangle of every place, drawn from
// an engine of their own so that the exercises of a request without
// invalid ones or decimals are those of a shorter request, continued.
std::vector<Place> PlacesOf(const RandomRequest& request) {
  Draw draw{std::mt19937_64(request.seed ^ 0x9E3779B97F4A7C15u)};
  std::vector<Place> places(request.count, Place{std::nullopt, kCentimetres, 0});
  if (request.level != Level::kAny) {
    for (Place& place : places)
      place.unit = request.level == Level::kWhole
                       ? 1
                       : kDecimalUnits[static_cast<std::size_t>(draw.Between(0, 2))];
  }
  // Which places are invalid: the first of a shuffle of them all.
  std::vector<std::size_t> order(request.count);
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const std::size_t invalid = std::min(request.invalid, request.count);
  for (std::size_t i = 0; i < invalid; ++i)
    std::swap(order[i], order[static_cast<std::size_t>(
                            draw.Between(static_cast<std::int64_t>(i), std::ssize(order) - 1))]);
  std::vector<std::size_t> chosen(order.begin(),
                                  order.begin() + static_cast<std::ptrdiff_t>(invalid));
  std::sort(chosen.begin(), chosen.end());
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    places[chosen[i]].invalid = request.kinds[i % request.kinds.size()];
    places[chosen[i]].triangle = static_cast<int>(draw.Between(0, 2));
  }
  return places;
}

Lengths DrawFor(Draw& draw, const Place& place,
                std::map<std::pair<std::int64_t, bool>, std::vector<GridPoint>>& candidates) {
  const bool real = place.invalid != InvalidKind::kNegativeDepth;
  Lengths lengths;
  if (place.unit == kCentimetres) {
    lengths = DrawCentimetres(draw, real);
  } else {
    auto [at, inserted] = candidates.try_emplace({place.unit, real});
    if (inserted) at->second = Candidates(place.unit, real);
    lengths = DrawGrid(draw, at->second, place.unit);
  }
  if (place.invalid == InvalidKind::kTriangle)
    lengths = BreakTriangle(draw, lengths, place.triangle);
  if (place.invalid == InvalidKind::kZeroAc) {
    lengths.ac = 0;
    lengths.pa = lengths.pc;
  }
  return lengths;
}

}  // namespace

std::vector<Exercise> RandomExercises(const RandomRequest& request) {
  const std::vector<Place> places = PlacesOf(request);
  Draw draw{std::mt19937_64(request.seed)};
  std::map<std::pair<std::int64_t, bool>, std::vector<GridPoint>> candidates;
  std::set<std::array<std::string, kLengthsPerExercise>> made;
  std::vector<Exercise> exercises;
  for (std::size_t version = 0; version < request.versions; ++version) {
    for (const Place& place : places) {
      for (;;) {
        const Lengths lengths = DrawFor(draw, place, candidates);
        if (lengths.pa < 0 || lengths.pb < 0 || lengths.pc < 0 || !IsFair(lengths, place)) continue;
        Exercise exercise = ExerciseOf(lengths);
        if (!made.insert(exercise.lengths).second) continue;
        exercises.push_back(std::move(exercise));
        break;
      }
    }
  }
  return exercises;
}

}  // namespace lokatrix
