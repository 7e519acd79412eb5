// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/solve_position.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "solver/extended_arithmetic.h"

namespace lokatrix {
namespace {

using Solver = std::optional<Coordinates> (*)(float, float, float, float, float, float);

struct NamedSolver {
  const char* name;
  Solver solve;
};

// Every arithmetic the solver can run with here; each must give the same bits.
std::vector<NamedSolver> Solvers() {
  std::vector<NamedSolver> solvers = {{"SolvePosition", &SolvePosition},
                                      {"Extended", &SolvePositionWith<Extended>}};
#if LOKATRIX_X87_LONG_DOUBLE
  solvers.push_back({"long double", &SolvePositionWith<long double>});
#endif
  return solvers;
}

struct SolverCase {
  const char* name;
  float ac, bc, oc, pa, pb, pc;
  std::optional<Coordinates> expected;
  // Where the steps end.
  SolutionStop stop;
};

std::string Bits(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x",
                static_cast<unsigned>(std::bit_cast<std::uint32_t>(value)));
  return text;
}

// The expected coordinates follow from exact rational arithmetic rounded as
// the solver rounds (64-bit significands inside, singles when stored).
const SolverCase kSolverCases[] = {
    {"ThreeFourFive", 3, 4, 10, 5, 5, 5, Coordinates{1.5f, 2.0f, 5.66987276f},
     SolutionStop::kSolved},
    {"StraightBelowC", 6, 6, 20, 10, 10, 8, Coordinates{0.0f, 0.0f, 12.0f}, SolutionStop::kSolved},
    // P on the segment A-C: PA + PC equals AC exactly, a degenerate triangle.
    {"SumEqualToThirdSidePasses", 10, 8, 5, 4, 10, 6, Coordinates{6.0f, 0.0f, 5.0f},
     SolutionStop::kSolved},
    // 3.9999998 + 6 is below 10 but rounds to 10 as a single: only the
    // unrounded sum shows the triangle is impossible.
    {"SumOneUlpBelowThirdSideFails", 10, 8, 5, 3.99999976f, 10, 6, std::nullopt,
     SolutionStop::kImpossibleTriangle},
    {"PointTwentyFromAOneFromB", 3, 4, 10, 20, 1, 18, std::nullopt,
     SolutionStop::kImpossibleTriangle},
    {"PointTwentyFromAOneFromBCloseToC", 3, 4, 10, 20, 1, 5, std::nullopt,
     SolutionStop::kImpossibleTriangle},
    {"PointTwentyFromAOneFromBFarFromC", 3, 4, 10, 20, 1, 20, std::nullopt,
     SolutionStop::kImpossibleTriangle},
    {"AcZeroDividesByZero", 0, 4, 10, 5, 5, 5, std::nullopt, SolutionStop::kZeroDivisorOfX},
    {"BcZeroDividesByZero", 3, 0, 10, 5, 5, 5, std::nullopt, SolutionStop::kZeroDivisorOfY},
    {"BothZeroDivideByZero", 0, 0, 10, 5, 5, 5, std::nullopt, SolutionStop::kZeroDivisorOfX},
    // x = y = -1 and t = -1: every triangle exists but no point does.
    {"NegativeSquaredDepth", 10, 10, 5, 11, 11, 1, std::nullopt, SolutionStop::kNegativeDepth},
    // P just out of reach past the plane: t is -0.000002 after the cut.
    {"SlightlyNegativeSquaredDepth", 10, 8, 5, 4, 10.001f, 6, std::nullopt,
     SolutionStop::kNegativeDepth},
    // The squared depth 0.00000137 is cut to 0.000001, so z = OC - 0.001;
    // uncut it would give 4.9988294.
    {"DepthCutToSixDecimals", 3, 4, 5, 3.9385f, 1.1436f, 2.9305f,
     Coordinates{0.346008122f, 2.91000128f, 4.99900007f}, SolutionStop::kSolved},
    // The squared depth 0.00000064 is cut to zero: P lies in the plane.
    {"DepthBelowOneMillionthCutToZero", 3, 4, 5, 3.3346f, 1.9848f, 2.0831f,
     Coordinates{0.369958162f, 2.04998446f, 5.0f}, SolutionStop::kSolved},
    {"LargeLengths", 6, 9000, 10, 11994, 15000, 12000, Coordinates{12000.0f, 0.0f, 10.0f},
     SolutionStop::kSolved},
    {"InfiniteLengthIsInvalid", 3, 4, 10, INFINITY, 5, 5, std::nullopt,
     SolutionStop::kImpossibleTriangle},
    {"NaNLengthIsInvalid", 3, 4, 10, 5, 5, NAN, std::nullopt, SolutionStop::kXNotFinite},
    // Every triangle exists, but the squared depth 1e40 does not fit a single.
    {"SquaredDepthBeyondSingleIsInvalid", 1, 1, 10, 1e20f, 1e20f, 1e20f, std::nullopt,
     SolutionStop::kDepthNotFinite},
};

void PrintTo(const SolverCase& c, std::ostream* out) {
  *out << c.name << " (" << c.ac << ", " << c.bc << ", " << c.oc << ", " << c.pa << ", " << c.pb
       << ", " << c.pc << ")";
}

class SolverCaseTest : public testing::TestWithParam<SolverCase> {};

// Every extended arithmetic gives the expected bits.
TEST_P(SolverCaseTest, SameBitsInEveryArithmetic) {
  const SolverCase& c = GetParam();
  for (const NamedSolver& solver : Solvers()) {
    SCOPED_TRACE(solver.name);
    const std::optional<Coordinates> outcome = solver.solve(c.ac, c.bc, c.oc, c.pa, c.pb, c.pc);
    ASSERT_EQ(outcome.has_value(), c.expected.has_value());
    if (!outcome) continue;
    EXPECT_EQ(Bits(outcome->x), Bits(c.expected->x)) << outcome->x;
    EXPECT_EQ(Bits(outcome->y), Bits(c.expected->y)) << outcome->y;
    EXPECT_EQ(Bits(outcome->z), Bits(c.expected->z)) << outcome->z;
  }
}

using StepsSolver = SolutionSteps (*)(float, float, float, float, float, float);

struct NamedStepsSolver {
  const char* name;
  StepsSolver solve;
};

std::vector<NamedStepsSolver> StepsSolvers() {
  std::vector<NamedStepsSolver> solvers = {{"SolvePositionSteps", &SolvePositionSteps},
                                           {"Extended", &SolvePositionStepsWith<Extended>}};
#if LOKATRIX_X87_LONG_DOUBLE
  solvers.push_back({"long double", &SolvePositionStepsWith<long double>});
#endif
  return solvers;
}

std::string Bits(const std::optional<float>& value) { return value ? Bits(*value) : "none"; }

// Every value the steps hold, as bits, so that two steps compare in full.
std::string StepsBits(const SolutionSteps& steps) {
  const TriangleSides& s = steps.sides;
  std::string bits = "stop " + std::to_string(static_cast<int>(steps.stop)) + " OC " +
                     Bits(steps.oc) + " AB " + Bits(s.ab) + " AC " + Bits(s.ac) + " BC " +
                     Bits(s.bc) + " PA " + Bits(s.pa) + " PB " + Bits(s.pb) + " PC " + Bits(s.pc);
  for (const ConditionTested& tested : steps.conditions) {
    bits += " [" + Bits(tested.first) + "+" + Bits(tested.second) + "<" + Bits(tested.third) +
            (tested.held ? " held]" : "]");
  }
  return bits + " x " + Bits(steps.x) + " y " + Bits(steps.y) + " t " + Bits(steps.t) + " z " +
         Bits(steps.z) + " mirror " + Bits(steps.mirror_z);
}

// The steps end where the case says, hold the outcome's bits, and are the
// same bits in every arithmetic.
TEST_P(SolverCaseTest, StepsEndWhereExpectedAndHoldTheOutcome) {
  const SolverCase& c = GetParam();
  const std::string reference = StepsBits(SolvePositionSteps(c.ac, c.bc, c.oc, c.pa, c.pb, c.pc));
  for (const NamedStepsSolver& solver : StepsSolvers()) {
    SCOPED_TRACE(solver.name);
    const SolutionSteps steps = solver.solve(c.ac, c.bc, c.oc, c.pa, c.pb, c.pc);
    EXPECT_EQ(steps.stop, c.stop);
    EXPECT_EQ(StepsBits(steps), reference);
    bool any_held = false;
    for (const ConditionTested& tested : steps.conditions) any_held = any_held || tested.held;
    EXPECT_EQ(any_held, c.stop == SolutionStop::kImpossibleTriangle);
    const std::optional<Coordinates> outcome = OutcomeOf(steps);
    ASSERT_EQ(outcome.has_value(), c.expected.has_value());
    if (!outcome) continue;
    EXPECT_EQ(Bits(*steps.x), Bits(c.expected->x));
    EXPECT_EQ(Bits(*steps.y), Bits(c.expected->y));
    EXPECT_EQ(Bits(*steps.z), Bits(c.expected->z));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SolverCaseTest, testing::ValuesIn(kSolverCases),
                         [](const testing::TestParamInfo<SolverCase>& param) {
                           return param.param.name;
                         });

// A length as the entry field would return it: the text holds at most six
// characters with the decimal comma, so the decimals are those left over by
// the integer digits, and the result is the single nearest the decimal value.
float Typed(double length) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", std::floor(length));
  const int integer_digits = static_cast<int>(std::string(text).size());
  const int decimals = integer_digits >= 5 ? 0 : 5 - integer_digits;
  std::snprintf(text, sizeof text, "%.*f", decimals, length);
  return std::strtof(text, nullptr);
}

// Rounding error of a stored single: half a unit in its last place.
double HalfUlp(float value) {
  const float magnitude = std::fabs(value);
  return 0.5 * (std::nextafter(magnitude, INFINITY) - magnitude);
}

struct Point {
  double x, y, z;
};

class SolverPropertyTest : public testing::Test {
 protected:
  std::mt19937_64 random_{20240611};

  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
};

// The nine conditions of the worked example's invalid twin, one by one with
// its sides: only PB + AB < PA (1 + 5 < 20) and PB + BC < PC (1 + 4 < 18)
// hold.
TEST(SolverSteps, RecordEveryConditionWithItsSides) {
  const SolutionSteps steps = SolvePositionSteps(3, 4, 10, 20, 1, 18);
  const ConditionTested expected[9] = {
      {20, 1, 5, false},  {20, 5, 1, false},  {1, 5, 20, true},
      {20, 18, 3, false}, {20, 3, 18, false}, {18, 3, 20, false},
      {1, 18, 4, false},  {1, 4, 18, true},   {18, 4, 1, false},
  };
  for (std::size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(steps.conditions[i].first, expected[i].first);
    EXPECT_EQ(steps.conditions[i].second, expected[i].second);
    EXPECT_EQ(steps.conditions[i].third, expected[i].third);
    EXPECT_EQ(steps.conditions[i].held, expected[i].held);
  }
  EXPECT_EQ(steps.sides.ab, 5.0f);
  EXPECT_EQ(steps.stop, SolutionStop::kImpossibleTriangle);
  EXPECT_FALSE(steps.x.has_value());
}

// The worked example's values as stored, and the mirror solution above the
// plane, OC + sqrt(t), rounded from the same extended square root as z.
TEST(SolverSteps, WorkedExampleValuesAndTheMirrorSolution) {
  const SolutionSteps steps = SolvePositionSteps(3, 4, 10, 5, 5, 5);
  ASSERT_EQ(steps.stop, SolutionStop::kSolved);
  EXPECT_EQ(steps.sides.ab, 5.0f);
  EXPECT_EQ(*steps.x, 1.5f);
  EXPECT_EQ(*steps.y, 2.0f);
  EXPECT_EQ(*steps.t, 18.75f);
  EXPECT_EQ(Bits(*steps.z), Bits(5.66987276f));
  // 10 + sqrt(18.75) = 14.330127018922...: the nearest single.
  EXPECT_EQ(Bits(*steps.mirror_z), Bits(14.3301268f));
}

// Random lengths, consistent or not, many at the edge of a condition, and
// lengths measured from random points: the steps agree with SolvePosition
// bit for bit and are the same bits in every arithmetic; z and its mirror
// lie either side of C's height.
TEST(SolverSteps, AgreeWithTheOutcomeOnRandomLengths) {
  std::mt19937_64 random{20261224};
  // Whole metres make sums that meet the third side exactly; hundredths and
  // thousandths of a metre do not.
  const auto length = [&random] {
    const int kind = static_cast<int>(random() % 3);
    const double scale = kind == 0 ? 1 : kind == 1 ? 100 : 1000;
    return static_cast<float>(static_cast<double>(random() % 30000) / scale);
  };
  const auto coordinate = [&random] { return static_cast<double>(random() % 40000) / 100 - 200; };
  const auto hundredths = [](double value) {
    return static_cast<float>(std::round(value * 100) / 100);
  };
  int solved = 0;
  for (int sample = 0; sample < 200000; ++sample) {
    float ac = length(), bc = length(), oc = length(), pa = length(), pb = length(), pc = length();
    if (sample % 2 == 1) {
      const double x = coordinate(), y = coordinate(), z = coordinate();
      pa = hundredths(std::sqrt((x - ac) * (x - ac) + y * y + (z - oc) * (z - oc)));
      pb = hundredths(std::sqrt(x * x + (y - bc) * (y - bc) + (z - oc) * (z - oc)));
      pc = hundredths(std::sqrt(x * x + y * y + (z - oc) * (z - oc)));
    }
    SCOPED_TRACE(testing::Message() << "sample " << sample << ": " << ac << " " << bc << " " << oc
                                    << " " << pa << " " << pb << " " << pc);
    const SolutionSteps steps = SolvePositionSteps(ac, bc, oc, pa, pb, pc);
    const std::optional<Coordinates> outcome = SolvePosition(ac, bc, oc, pa, pb, pc);
    const std::optional<Coordinates> from_steps = OutcomeOf(steps);
    ASSERT_EQ(outcome.has_value(), from_steps.has_value());
    for (const NamedStepsSolver& solver : StepsSolvers()) {
      ASSERT_EQ(StepsBits(solver.solve(ac, bc, oc, pa, pb, pc)), StepsBits(steps)) << solver.name;
    }
    if (!outcome) continue;
    ++solved;
    ASSERT_EQ(Bits(outcome->x), Bits(from_steps->x));
    ASSERT_EQ(Bits(outcome->y), Bits(from_steps->y));
    ASSERT_EQ(Bits(outcome->z), Bits(from_steps->z));
    ASSERT_LE(*steps.z, oc);
    ASSERT_GE(*steps.mirror_z, oc);
  }
  // Random lengths seldom describe a point; most measured ones do.
  EXPECT_GT(solved, 50000);
}

// Random frames and points in space; the distances from P are typed as the
// field allows. The solution must lie at the typed distances from A, B and C
// as closely as singles allow, never above the plane of A, B and C, and it
// must be P itself when P lies below that plane and P's mirror image when it
// lies above.
TEST_F(SolverPropertyTest, ReproducesRandomPointsAtOrBelowThePlane) {
  int solved = 0;
  for (int sample = 0; sample < 100000; ++sample) {
    const float ac = Typed(Uniform(1, 200));
    const float bc = Typed(Uniform(1, 200));
    const float oc = Typed(Uniform(0, 300));
    const Point p{Uniform(-300, 300), Uniform(-300, 300), Uniform(-300, 600)};
    const auto distance = [&](double ax, double ay, double az) {
      return std::sqrt((p.x - ax) * (p.x - ax) + (p.y - ay) * (p.y - ay) + (p.z - az) * (p.z - az));
    };
    const float pa = Typed(distance(ac, 0, oc));
    const float pb = Typed(distance(0, bc, oc));
    const float pc = Typed(distance(0, 0, oc));
    const std::optional<Coordinates> s = SolvePosition(ac, bc, oc, pa, pb, pc);

    // The depth of P below the plane of A, B and C, and how far the typing
    // (half a unit of the last typed digit, each length) can move the
    // solution: to first order dx = (PA dPA + PC dPC) / AC, and the depth
    // d = sqrt(t) moves by dt / 2d, or by sqrt(dt) when P is near the plane.
    const double depth = std::fabs(p.z - oc);
    const double typing = 0.5e-2 * 2;
    const double dx = (pa + pc) * typing / ac;
    const double dy = (pb + pc) * typing / bc;
    const double dt = 2 * (pc * typing + std::fabs(p.x) * dx + std::fabs(p.y) * dy) + 1e-6;
    const double dz = std::min(dt / (2 * depth), std::sqrt(dt));
    if (depth > 2 * std::sqrt(dt)) {
      ASSERT_TRUE(s.has_value()) << sample;
    }
    if (!s) continue;
    ++solved;
    SCOPED_TRACE(testing::Message()
                 << "sample " << sample << ": AC=" << ac << " BC=" << bc << " OC=" << oc
                 << " PA=" << pa << " PB=" << pb << " PC=" << pc);

    ASSERT_LE(s->z, oc);
    // Squared distances of the solution from A, B and C against the typed
    // ones. The squared depth loses up to 0.000001 to the cut and half an ulp
    // when stored; z, x and y half an ulp each when stored.
    const double depth_of_s = static_cast<double>(oc) - s->z;
    const double t = depth_of_s * depth_of_s;
    const double depth_error =
        1e-6 + 2 * HalfUlp(static_cast<float>(t)) + 2 * (std::sqrt(t) + 1) * HalfUlp(s->z) + 1e-9;
    const double to_c = s->x * static_cast<double>(s->x) + s->y * static_cast<double>(s->y) + t;
    const double to_a = to_c - 2.0 * ac * s->x + ac * static_cast<double>(ac);
    const double to_b = to_c - 2.0 * bc * s->y + bc * static_cast<double>(bc);
    // x and y enter the distance from C only through t, which used the same
    // stored singles.
    const double c_error = depth_error;
    EXPECT_NEAR(to_c, pc * static_cast<double>(pc), c_error * 1.01);
    EXPECT_NEAR(to_a, pa * static_cast<double>(pa), (c_error + 2 * ac * HalfUlp(s->x)) * 1.01);
    EXPECT_NEAR(to_b, pb * static_cast<double>(pb), (c_error + 2 * bc * HalfUlp(s->y)) * 1.01);

    const double expected_z = p.z <= oc ? p.z : 2 * oc - p.z;
    EXPECT_NEAR(s->x, p.x, 2 * dx + 1e-3);
    EXPECT_NEAR(s->y, p.y, 2 * dy + 1e-3);
    EXPECT_NEAR(s->z, expected_z, 2 * dz + 1e-3);
  }
  // Random points are consistent data: nearly all of them must be solved.
  EXPECT_GT(solved, 99000);
}

}  // namespace
}  // namespace lokatrix
