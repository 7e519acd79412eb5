// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/steps_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "solver/solve_position.h"

namespace lokatrix {
namespace {

struct NumberCase {
  float value;
  const char* expected;
};

// Six decimals, half away from zero on the exact single, trailing zeros
// dropped. Where the exact value matters the comment gives it.
const NumberCase kNumberCases[] = {
    {5, "5"},
    {1.5f, "1,5"},
    {18.75f, "18,75"},
    {0, "0"},
    {-0.0f, "0"},
    {-1, "−1"},
    // 5.66987276 and 14.3301268: z and its mirror in the worked example.
    {5.66987276f, "5,669873"},
    {14.3301268f, "14,330127"},
    // 2^-7 = 0.0078125 is a tie at the seventh decimal: away from zero.
    {0.0078125f, "0,007813"},
    {-0.0078125f, "−0,007813"},
    // 123456.7890625 exactly: a tie again.
    {123456.789f, "123456,789063"},
    // The single nearest 0.1 is 0.100000001490116...: six decimals hide it.
    {0.1f, "0,1"},
    // The single nearest 0.0000005 is 4.99999999e-7, below the half.
    {0.0000005f, "0"},
    // A negative value that rounds to zero keeps its sign, as the result
    // display does.
    {-0.0000001f, "−0"},
    {0.000001f, "0,000001"},
    {1e20f, "100000002004087734272"},
    {INFINITY, "∞"},
    {-INFINITY, "−∞"},
    {NAN, "nem szám"},
};

class StepsNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(StepsNumberTest, RoundsToSixDecimalsWithADecimalComma) {
  EXPECT_EQ(StepsNumber(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, StepsNumberTest, testing::ValuesIn(kNumberCases));

// The worked example, whole.
TEST(StepsText, WorkedExample) {
  EXPECT_EQ(StepsText(SolvePositionSteps(3, 4, 10, 5, 5, 5)),
            "Adatok: AC = 3 m; BC = 4 m; OC = 10 m; PA = 5 m; PB = 5 m; PC = 5 m\n"
            "AB = √(AC² + BC²) = √(3² + 4²) = 5\n"
            "Háromszög-feltételek (ha bármelyik teljesül, az adatok hibásak):\n"
            "A P, A, B háromszög:\n"
            "  PA + PB < AB  (5 + 5 < 5): nem teljesül\n"
            "  PA + AB < PB  (5 + 5 < 5): nem teljesül\n"
            "  PB + AB < PA  (5 + 5 < 5): nem teljesül\n"
            "A P, A, C háromszög:\n"
            "  PA + PC < AC  (5 + 5 < 3): nem teljesül\n"
            "  PA + AC < PC  (5 + 3 < 5): nem teljesül\n"
            "  PC + AC < PA  (5 + 3 < 5): nem teljesül\n"
            "A P, B, C háromszög:\n"
            "  PB + PC < BC  (5 + 5 < 4): nem teljesül\n"
            "  PB + BC < PC  (5 + 4 < 5): nem teljesül\n"
            "  PC + BC < PB  (5 + 4 < 5): nem teljesül\n"
            "Egyik feltétel sem teljesül: mindhárom háromszög létezhet.\n"
            "x = (AC² + (PC² − PA²)) / (2 · AC) = (3² + (5² − 5²)) / (2 · 3) = 1,5\n"
            "y = (BC² + (PC² − PB²)) / (2 · BC) = (4² + (5² − 5²)) / (2 · 4) = 2\n"
            "t = PC² − x² − y², hat tizedesjegyre lefelé kerekítve: 5² − 1,5² − 2² = 18,75\n"
            "z = OC − √t = 10 − √18,75 = 5,669873\n"
            "A másik tükörmegoldás, A, B és C síkja fölött (a képernyő nem mutatja): "
            "OC + √t = 10 + √18,75 = 14,330127\n"
            "P(1,5; 2; 5,669873)\n");
}

// Where the calculation stops, the text stops, with the reason; nothing
// after the stop is shown.
struct StopCase {
  const char* name;
  float ac, bc, oc, pa, pb, pc;
  const char* last_lines;
  const char* never_shown;
};

const StopCase kStopCases[] = {
    {"ConditionHolds", 3, 4, 10, 7, 1, 4.5f,
     "  PC + BC < PB  (4,5 + 4 < 1): nem teljesül\n"
     "Hibás adatok: a P, A, B háromszög nem létezhet.\n",
     "x ="},
    {"ConditionsInTwoTriangles", 3, 4, 10, 20, 1, 18,
     "Hibás adatok: a P, A, B és a P, B, C háromszög nem létezhet.\n", "x ="},
    {"AcZero", 0, 4, 10, 5, 5, 5,
     "x = (AC² + (PC² − PA²)) / (2 · AC) = (0² + (5² − 5²)) / (2 · 0): az osztó 0, a számítás "
     "itt megáll\n"
     "Hibás adatok: x-hez nullával kellene osztani (AC = 0).\n",
     "y ="},
    {"BcZero", 3, 0, 10, 5, 5, 5,
     "y = (BC² + (PC² − PB²)) / (2 · BC) = (0² + (5² − 5²)) / (2 · 0): az osztó 0, a számítás "
     "itt megáll\n"
     "Hibás adatok: y-hoz nullával kellene osztani (BC = 0).\n",
     "t ="},
    {"NegativeDepth", 10, 10, 5, 11, 11, 1,
     "t = PC² − x² − y², hat tizedesjegyre lefelé kerekítve: 1² − (−1)² − (−1)² = −1 < 0\n"
     "Hibás adatok: t < 0, így nincs ilyen pont a térben, bár mindhárom háromszög "
     "külön-külön létezhet.\n",
     "z ="},
    {"DepthBeyondSingle", 1, 1, 10, 1e20f, 1e20f, 1e20f, "= ∞\nHibás adatok: t nem véges szám.\n",
     "z ="},
};

class StepsStopTest : public testing::TestWithParam<StopCase> {};

TEST_P(StepsStopTest, EndsWithTheReason) {
  const StopCase& c = GetParam();
  const std::string text = StepsText(SolvePositionSteps(c.ac, c.bc, c.oc, c.pa, c.pb, c.pc));
  const std::string last_lines = c.last_lines;
  ASSERT_GE(text.size(), last_lines.size()) << text;
  EXPECT_EQ(text.substr(text.size() - last_lines.size()), last_lines) << text;
  EXPECT_EQ(text.find(c.never_shown), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Stops, StepsStopTest, testing::ValuesIn(kStopCases),
                         [](const testing::TestParamInfo<StopCase>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace lokatrix
