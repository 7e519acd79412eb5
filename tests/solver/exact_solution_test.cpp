// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/exact_solution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace lokatrix {
namespace {

struct TypedCase {
  float single;
  const char* text;  // nullptr: no typed length gives this single
  std::int64_t units;
};

// The shortest decimal that rounds to the single, in normal form.
const TypedCase kTypedCases[] = {
    {7, "7", 700000},
    {0.5f, "0,5", 50000},
    {0, "0", 0},
    // The singles nearest 16.44 and 100.3 are 16.4400005... and
    // 100.300003...: the typed values come back.
    {16.44f, "16,44", 1644000},
    {100.3f, "100,3", 10030000},
    {0.1234f, "0,1234", 12340},
    {0.12345f, "0,12345", 12345},
    {999999, "999999", 99999900000},
    // The single nearest 99999.9 is 99999.8984375, a gap of 2^-7 from its
    // neighbours.
    {99999.9f, "99999,9", 9999990000},
    {0.0001f, "0,0001", 10},
    // Not one that the entry field gives: too many digits, too small, too
    // large, not finite.
    {0.1234567f, nullptr, 0},
    {1e-7f, nullptr, 0},
    {1e20f, nullptr, 0},
    {INFINITY, nullptr, 0},
    {NAN, nullptr, 0},
};

class TypedLengthTest : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedLengthTest, IsTheShortestDecimalOfTheSingle) {
  const TypedCase& c = GetParam();
  const std::optional<TypedLength> typed = TypedLengthOf(c.single);
  if (c.text == nullptr) {
    EXPECT_FALSE(typed) << typed->text;
    return;
  }
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->text, c.text);
  EXPECT_EQ(typed->units, c.units);
}

INSTANTIATE_TEST_SUITE_P(Lengths, TypedLengthTest, testing::ValuesIn(kTypedCases));

struct NumberCase {
  ExactNumber value;
  const char* shown;   // ShownValue
  const char* answer;  // AnswerNumber
};

// (rational + root_sign * sqrt(radicand)) / denominator.
const NumberCase kNumberCases[] = {
    {{15, 0, 10, 0}, "= 1,5", "1,500"},
    {{2, 0, 1, 0}, "= 2", "2,000"},
    {{0, 0, 1, 0}, "= 0", "0,000"},
    {{-3, 0, 2, 0}, "= −1,5", "−1,500"},
    {{1, 0, 3, 0}, "≈ 0,3333", "0,333"},
    {{2, 0, 3, 0}, "≈ 0,6667", "0,667"},
    // A tie at the fourth decimal goes away from zero, either sign.
    {{64315, 0, 10000, 0}, "= 6,4315", "6,432"},
    {{-64315, 0, 10000, 0}, "= −6,4315", "−6,432"},
    {{12345, 0, 100000, 0}, "≈ 0,1235", "0,123"},
    {{-12345, 0, 100000, 0}, "≈ −0,1235", "−0,123"},
    // Just below a half stays below.
    {{64314999, 0, 10000000, 0}, "≈ 6,4315", "6,431"},
    // What rounds to zero: the answer has no sign, the shown value keeps it.
    {{-4, 0, 10000, 0}, "= −0,0004", "0,000"},
    {{-4, 0, 1000000, 0}, "≈ −0,0000", "0,000"},
    // sqrt(2) = 1.41421356...
    {{0, 2, 1, 1}, "≈ 1,4142", "1,414"},
    // 10 - sqrt(18.75) = 5.66987298..., 10 + sqrt(18.75) = 14.33012701...
    {{1000, 187500, 100, -1}, "≈ 5,6699", "5,670"},
    {{1000, 187500, 100, 1}, "≈ 14,3301", "14,330"},
    // 2 - sqrt(4) is exactly zero; 1 - sqrt(4) = -1.
    {{2, 4, 1, -1}, "= 0", "0,000"},
    {{1, 4, 1, -1}, "= −1", "−1,000"},
    // (1 - sqrt(2)) / 2 = -0.20710678...
    {{1, 2, 2, -1}, "≈ −0,2071", "−0,207"},
};

class ExactNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ExactNumberTest, IsShownAndAnswered) {
  EXPECT_EQ(ShownValue(GetParam().value), GetParam().shown);
  EXPECT_EQ(AnswerNumber(GetParam().value), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Numbers, ExactNumberTest, testing::ValuesIn(kNumberCases));

// Roots, quotients and digits of integers far wider than 64 bits: a square
// of 60 digits has its 30-digit root exactly, its neighbours have none.
TEST(ExactNumber, WideIntegersAreExact) {
  const std::string digits = "123456789012345678901234567891";
  const ExactInteger root = IntegerOfDigits(digits);
  const ExactInteger square = root * root;
  EXPECT_EQ(ShownValue({0, square, 1, 1}), "= " + digits);
  EXPECT_EQ(ShownValue({0, square - 1, 1, 1}), "≈ " + digits + ",0000");
  EXPECT_EQ(ShownValue({0, square + 1, 1, 1}), "≈ " + digits + ",0000");
  EXPECT_FALSE(HasAtMostDecimals({0, square - 1, 1, 1}, 4));
  // root - sqrt(root^2 - 1) is just above 1 / (2 root), so above zero.
  EXPECT_EQ(SignOf({root, square - 1, 1, -1}), 1);
  EXPECT_EQ(SignOf({root, square, 1, -1}), 0);
  EXPECT_EQ(SignOf({root, square + 1, 1, -1}), -1);
  // The square over 10^30, digit for digit, and quotients of wide integers.
  EXPECT_EQ(DecimalText(square, 30, true),
            "15241578753238836750495351562,783112365526596557677488187881");
  EXPECT_EQ(ShownValue({square, 0, root, 0}), "= " + digits);
  EXPECT_EQ(ShownValue({square + 1, 0, root, 0}), "≈ " + digits + ",0000");
}

TEST(ExactNumber, ApproximateValueIsCloseToTheExactOne) {
  EXPECT_DOUBLE_EQ(ApproximateValue({1000, 187500, 100, -1}), 10 - std::sqrt(18.75));
  EXPECT_DOUBLE_EQ(ApproximateValue({-3, 0, 2, 0}), -1.5);
}

struct InequalityCase {
  const char* name;
  float ac, bc, pa, pb, pc;
  const char* held;  // nine marks, "+" where the inequality holds
};

// Decided on the typed values, never on singles or a rounded AB.
const InequalityCase kInequalityCases[] = {
    {"WorkedExample", 3, 4, 5, 5, 5, "+++++++++"},
    // P on the segment AC: 0.1 + 0.2 = 0.3 exactly, which singles miss.
    {"DegenerateOnAc", 0.3f, 4, 0.1f, 4, 0.2f, "+++++++++"},
    {"OneLongSide", 3, 4, 20, 1, 5, "++-++-+++"},
    // AB = sqrt(2) = 1.41421...: PA + PB = 1.4142 falls short, 1.4143 not.
    {"ShortOfAnIrrationalAb", 1, 1, 0.7071f, 0.7071f, 1, "-++++++++"},
    {"JustPastAnIrrationalAb", 1, 1, 0.7072f, 0.7071f, 1, "+++++++++"},
    // PB - PA = 1.4143 > sqrt(2) fails PA + AB >= PB.
    {"DifferenceAboveAb", 1, 1, 1, 2.4143f, 2, "+-+++++++"},
    {"DifferenceBelowAb", 1, 1, 1, 2.4142f, 2, "+++++++++"},
};

class InequalityTest : public testing::TestWithParam<InequalityCase> {};

TEST_P(InequalityTest, HoldsExactly) {
  const InequalityCase& c = GetParam();
  const std::optional<ExactSolution> s = SolveExactly(c.ac, c.bc, 10, c.pa, c.pb, c.pc);
  ASSERT_TRUE(s);
  std::string held;
  for (const bool holds : s->inequalities) held += holds ? '+' : '-';
  EXPECT_EQ(held, c.held);
  EXPECT_EQ(s->stop == ExactStop::kImpossibleTriangle, held.find('-') != std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Triangles, InequalityTest, testing::ValuesIn(kInequalityCases),
                         [](const testing::TestParamInfo<InequalityCase>& param) {
                           return param.param.name;
                         });

// t = 0.2^2 - 0.2^2 - 0^2 = 0 exactly for P on AC with y = 0: z = OC.
TEST(SolveExactly, DegenerateTriangleGivesAPoint) {
  const std::optional<ExactSolution> s = SolveExactly(0.3f, 0.15f, 1, 0.1f, 0.25f, 0.2f);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->stop, ExactStop::kSolved);
  EXPECT_EQ(ShownValue(*s->x), "= 0,2");
  EXPECT_EQ(ShownValue(*s->y), "= 0");
  EXPECT_EQ(ShownValue(*s->t), "= 0");
  EXPECT_EQ(ShownValue(*s->z), "= 1");
}

struct StopCase {
  const char* name;
  float ac, bc, oc, pa, pb, pc;
  ExactStop stop;
};

const StopCase kStopCases[] = {
    {"Solved", 3, 4, 10, 5, 5, 5, ExactStop::kSolved},
    {"Triangle", 3, 4, 10, 20, 1, 5, ExactStop::kImpossibleTriangle},
    {"AcZero", 0, 4, 10, 5, 5, 5, ExactStop::kZeroAc},
    {"BcZero", 3, 0, 10, 5, 5, 5, ExactStop::kZeroBc},
    // x = y = -1, t = 1 - 1 - 1 = -1.
    {"NegativeDepth", 10, 10, 5, 11, 11, 1, ExactStop::kNegativeDepth},
};

class ExactStopTest : public testing::TestWithParam<StopCase> {};

TEST_P(ExactStopTest, StopsForItsReason) {
  const StopCase& c = GetParam();
  const std::optional<ExactSolution> s = SolveExactly(c.ac, c.bc, c.oc, c.pa, c.pb, c.pc);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->stop, c.stop);
  EXPECT_EQ(s->z.has_value(), c.stop == ExactStop::kSolved);
}

INSTANTIATE_TEST_SUITE_P(Stops, ExactStopTest, testing::ValuesIn(kStopCases),
                         [](const testing::TestParamInfo<StopCase>& param) {
                           return param.param.name;
                         });

TEST(SolveExactly, NeedsTypedLengths) { EXPECT_FALSE(SolveExactly(1, 1, 10, 1e20f, 1e20f, 1e20f)); }

}  // namespace
}  // namespace lokatrix
