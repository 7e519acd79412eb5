// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/coordinate_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <ostream>
#include <string>

namespace lokatrix {
namespace {

struct FormatCase {
  float value;
  const char* expected;
};

// The singles are written as literals; where the value matters beyond the
// literal, the comment gives the exact single.
const FormatCase kFormatCases[] = {
    {1.5f, "  1.500"},
    {-1.5f, " -1.500"},
    {0.5f, "  0.500"},
    {2.0f, "  2.000"},
    {5.669873f, "  5.670"},
    {-99.999f, "-99.999"},
    {-12.3456f, "-12.346"},
    // Ties on the exact single go away from zero (printf would give 0.062).
    {0.0625f, "  0.063"},
    {-0.0625f, " -0.063"},
    {2.3125f, "  2.313"},
    {999.0625f, "999.063"},
    // The single nearest 0.0005 is 0.000500000024 and the one nearest
    // 123.4565 is 123.456497: each is rounded as it is, not as written.
    {0.0005f, "  0.001"},
    {123.4565f, "123.456"},
    {0.00049999997f, "  0.000"},
    // A negative value keeps its sign when it rounds to zero; -0 does not.
    {-0.0004f, " -0.000"},
    {-0.0f, "  0.000"},
    {0.0f, "  0.000"},
    {std::numeric_limits<float>::denorm_min(), "  0.000"},
    {-std::numeric_limits<float>::denorm_min(), " -0.000"},
    // Four to seven positions: "%" and no blanks. 999.9996 is 999.999573.
    {999.9996f, "%1000.000"},
    {-99.9996f, "%-100.000"},
    {-999.9996f, "%-1000.000"},
    {1234.5f, "%1234.500"},
    {12345.678f, "%12345.678"},
    {-123456.0f, "%-123456.000"},
    {1234567.0f, "%1234567.000"},
    {9999999.0f, "%9999999.000"},
    // More than seven: the exponent form, mantissa 10.000 to 99.999.
    {-1234567.0f, "%-12.346E+05"},
    {-1000000.0f, "%-10.000E+05"},
    {10000000.0f, "% 10.000E+06"},
    {12345678.0f, "% 12.346E+06"},
    {12345500.0f, "% 12.346E+06"},
    {-12345500.0f, "%-12.346E+06"},
    {12345499.0f, "% 12.345E+06"},
    // 99999504 rounds to 100.00 and carries into the exponent.
    {99999504.0f, "% 10.000E+07"},
    {std::numeric_limits<float>::max(), "% 34.028E+37"},
};

void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << std::setprecision(9) << c.value << " -> [" << c.expected << "]";
}

class CoordinateFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(CoordinateFormatTest, FormatsTheExactSingle) {
  EXPECT_EQ(FormatCoordinate(GetParam().value), GetParam().expected) << GetParam().value;
}

// The value as the shortest text that reads back as it, spelt in letters and
// digits: -0.0625 is Minus0Point0625, 1e+07 is 1EPlus07.
std::string ValueName(const testing::TestParamInfo<FormatCase>& info) {
  // Shortest %g text that reads back as the value (libc++ of some targets
  // has no floating-point to_chars).
  char digits[32];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(digits, sizeof digits, "%.*g", precision, static_cast<double>(info.param.value));
    if (std::strtof(digits, nullptr) == info.param.value) break;
  }
  std::string name;
  for (const char* c = digits; *c != '\0'; ++c) {
    const char* spelt = *c == '-' ? "Minus" : *c == '+' ? "Plus" : *c == '.' ? "Point" : nullptr;
    if (spelt != nullptr) {
      name += spelt;
    } else {
      name += *c == 'e' ? 'E' : *c;
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Values, CoordinateFormatTest, testing::ValuesIn(kFormatCases), ValueName);

// Every value that fits the three integer positions makes exactly seven
// characters, whose number reads back as the value rounded to 0.001.
TEST(CoordinateFormatSweepTest, ThreePositionValuesFillSevenCharacters) {
  for (float value = -99.99f; value < 999.99f; value += 0.0137f) {
    const std::string text = FormatCoordinate(value);
    ASSERT_EQ(text.size(), 7u) << value;
    EXPECT_NEAR(std::stod(text), value, 0.0005 + 1e-9) << value;
  }
}

}  // namespace
}  // namespace lokatrix
