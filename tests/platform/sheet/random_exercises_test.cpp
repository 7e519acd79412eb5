// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sheet/random_exercises.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/sheet/exercise_run.h"
#include "platform/sheet/grid_points.h"
#include "solver/steps_text.h"

namespace lokatrix {
namespace {

std::string Written(const std::vector<Exercise>& exercises) {
  std::string text;
  for (const Exercise& exercise : exercises) {
    for (const std::string& length : exercise.lengths) text += length + " ";
    text += "\n";
  }
  return text;
}

RandomRequest Request(std::size_t count, std::uint64_t seed) {
  RandomRequest request;
  request.count = count;
  request.seed = seed;
  return request;
}

// The same seed gives the same exercises, another seed others; these are
// pinned, so that a sheet made from a seed on one machine is made again on
// any other. (The draw before them, 9,5 11 6 14,04 7,35 7,06, is left out:
// its x is -3,0014737, within 0,0001 of the half -3,0015.)
TEST(RandomExercises, TheSeedFixesThem) {
  EXPECT_EQ(Written(RandomExercises(Request(3, 1))), Written(RandomExercises(Request(3, 1))));
  EXPECT_NE(Written(RandomExercises(Request(3, 1))), Written(RandomExercises(Request(3, 2))));
  EXPECT_EQ(Written(RandomExercises(Request(2, 20261224))),
            "11,5 12 18 21,76 12,03 17,02 \n6,5 4 9 8,61 4,76 5,55 \n");
  // A longer list begins with the shorter one.
  const std::string five = Written(RandomExercises(Request(5, 7)));
  const std::string two = Written(RandomExercises(Request(2, 7)));
  EXPECT_EQ(five.substr(0, two.size()), two);
}

// How many decimals a length or an answer has, written with a comma or a
// point, trailing zeros not counted.
std::size_t Decimals(std::string text) {
  const std::size_t point = text.find_first_of(",.");
  if (point == std::string::npos) return 0;
  while (text.back() == '0') text.pop_back();
  return text.size() - point - 1;
}

struct LevelCase {
  const char* name;
  Level level;
  std::size_t versions;
  std::size_t invalid;
  std::vector<InvalidKind> kinds;
  // The most decimals a length and an answer may have.
  std::size_t length_decimals;
  std::size_t answer_decimals;
};

const LevelCase kLevelCases[] = {
    {"Whole", Level::kWhole, 3, 0, {InvalidKind::kTriangle}, 0, 0},
    {"WholeWithInvalid",
     Level::kWhole,
     2,
     4,
     {InvalidKind::kTriangle, InvalidKind::kNegativeDepth},
     0,
     0},
    {"Decimals", Level::kDecimals, 3, 0, {InvalidKind::kTriangle}, 2, 2},
    {"DecimalsWithEveryKind",
     Level::kDecimals,
     2,
     5,
     {InvalidKind::kTriangle, InvalidKind::kNegativeDepth, InvalidKind::kZeroAc},
     2,
     2},
    {"AnyWithInvalid", Level::kAny, 2, 3, {InvalidKind::kZeroAc, InvalidKind::kTriangle}, 2, 3},
};

class RandomLevelTest : public testing::TestWithParam<LevelCase> {};

SolutionStop StopOf(InvalidKind kind) {
  switch (kind) {
    case InvalidKind::kTriangle:
      return SolutionStop::kImpossibleTriangle;
    case InvalidKind::kNegativeDepth:
      return SolutionStop::kNegativeDepth;
    case InvalidKind::kZeroAc:
      return SolutionStop::kZeroDivisorOfX;
  }
  return SolutionStop::kSolved;
}

// Played through the program, each version has the invalid exercises asked
// for, in the same places and of the kinds in turn; the valid ones have
// answers with no more decimals than the level allows, and lengths too; the
// screen never shows other answers than the key.
TEST_P(RandomLevelTest, EachVersionHasTheKindsAndDecimalsAskedFor) {
  const LevelCase& level = GetParam();
  RandomRequest request = Request(12, 99);
  request.level = level.level;
  request.versions = level.versions;
  request.invalid = level.invalid;
  request.kinds = level.kinds;
  const std::vector<Exercise> exercises = RandomExercises(request);
  ASSERT_EQ(exercises.size(), 12 * level.versions);
  std::set<std::string> different;
  std::vector<std::vector<SolutionStop>> stops(level.versions);
  for (std::size_t i = 0; i < exercises.size(); ++i) {
    SCOPED_TRACE(Written({exercises[i]}));
    different.insert(Written({exercises[i]}));
    for (const std::string& length : exercises[i].lengths) {
      std::string error;
      EXPECT_EQ(FieldText(length, error), length) << error;
      EXPECT_LE(Decimals(length), level.length_decimals) << length;
    }
    const PlayedExercise played = PlayExercise(exercises[i]);
    ASSERT_TRUE(played.solution);
    stops[i / 12].push_back(played.solution->stop);
    // The key's answers need no note on the screen: the answers alone, or
    // "Hibás adatok" alone.
    const bool solved = played.solution->stop == SolutionStop::kSolved;
    EXPECT_EQ(played.result.size(), solved ? 3u : 1u);
    for (const std::string& line : played.result)
      EXPECT_EQ(line.find(kScreenReason), std::string::npos) << line;
    if (played.solution->stop != SolutionStop::kSolved) continue;
    for (const float value : {*played.solution->x, *played.solution->y, *played.solution->z}) {
      const double thousandths = std::round(std::abs(value) * 1000.0);
      EXPECT_EQ(std::fmod(thousandths, std::pow(10.0, 3 - level.answer_decimals)), 0) << value;
    }
  }
  EXPECT_EQ(different.size(), exercises.size());
  std::vector<SolutionStop> invalid;
  for (const SolutionStop stop : stops[0])
    if (stop != SolutionStop::kSolved) invalid.push_back(stop);
  ASSERT_EQ(invalid.size(), level.invalid);
  for (std::size_t i = 0; i < invalid.size(); ++i)
    EXPECT_EQ(invalid[i], StopOf(level.kinds[i % level.kinds.size()])) << i;
  for (const std::vector<SolutionStop>& version : stops) {
    for (std::size_t i = 0; i < version.size(); ++i)
      EXPECT_EQ(version[i] == SolutionStop::kSolved, stops[0][i] == SolutionStop::kSolved) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, RandomLevelTest, testing::ValuesIn(kLevelCases),
                         [](const testing::TestParamInfo<LevelCase>& param) {
                           return param.param.name;
                         });

// The easier levels have decimals where they say: level 2 mostly off the
// whole metre, level 1 never.
TEST(RandomExercises, TheDecimalLevelHasDecimals) {
  RandomRequest request = Request(50, 3);
  request.level = Level::kDecimals;
  std::size_t with_decimals = 0;
  for (const Exercise& exercise : RandomExercises(request))
    for (const std::string& length : exercise.lengths) with_decimals += Decimals(length) > 0;
  EXPECT_GE(with_decimals, 50u * 3);
}

bool IsSquare(std::int64_t n, std::int64_t& root) {
  if (n <= 0) return false;
  root = static_cast<std::int64_t>(std::llround(std::sqrt(static_cast<double>(n))));
  return root * root == n;
}

// The grid search against the plain one that tries every frame and point:
// the same points, real and not, in any order.
TEST(GridPoints, AreThoseOfThePlainSearch) {
  constexpr std::int32_t kMost = 12;
  std::set<std::vector<std::int64_t>> plain;
  for (const int sign : {1, -1}) {
    for (std::int64_t ac = 2; ac <= kMost; ++ac)
      for (std::int64_t bc = 2; bc <= kMost; ++bc)
        for (std::int64_t depth = 1; depth <= kMost; ++depth)
          for (std::int64_t x = -kMost / 4; x <= ac + kMost / 4; ++x)
            for (std::int64_t y = -kMost / 4; y <= bc + kMost / 4; ++y) {
              const std::int64_t d2 = sign * depth * depth;
              std::int64_t pa = 0, pb = 0, pc = 0;
              if (!IsSquare((x - ac) * (x - ac) + y * y + d2, pa) ||
                  !IsSquare(x * x + (y - bc) * (y - bc) + d2, pb) ||
                  !IsSquare(x * x + y * y + d2, pc))
                continue;
              // An unreal point counts when every triangle stands.
              const auto stands = [](double a, double b, double c) {
                return a + b > c && a + c > b && b + c > a;
              };
              const double ab = std::sqrt(static_cast<double>(ac * ac + bc * bc));
              if (sign < 0 && !(stands(pa, pb, ab) && stands(pa, pc, ac) && stands(pb, pc, bc)))
                continue;
              plain.insert({ac, bc, x, y, depth, sign, pa, pb, pc});
            }
  }
  std::set<std::vector<std::int64_t>> searched;
  for (const GridPoint& p : GridPoints(kMost))
    searched.insert({p.ac, p.bc, p.x, p.y, p.depth, p.real ? 1 : -1, p.pa, p.pb, p.pc});
  EXPECT_EQ(searched, plain);
  EXPECT_GT(plain.size(), 20u);
}

}  // namespace
}  // namespace lokatrix
