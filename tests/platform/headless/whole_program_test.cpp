// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "tests/support/script_files.h"

// Whole calculations played through lokatrix-script, from the six lengths to
// the result in the panel, read back from the text dump and the picture.

namespace lokatrix {
namespace {

struct Calculation {
  const char* name;
  const char* lengths;  // AC BC OC PA PB PC, each followed by {Enter}
  const char* heading;  // row 18 from column 66
  Colour heading_colour;
  const char* lines[3];  // rows 20-22 from column 66, up to the border
};

// Columns 66 to 80 holding text from column 66: blanks after it, and the
// panel's border in column 80 unless the text reaches over it.
std::string InsideThePanel(const std::string& utf8) {
  const std::size_t length = Cp437FromUtf8(utf8).size();
  return length >= 15 ? utf8 : utf8 + std::string(14 - length, ' ') + "║";
}

class WholeProgramTest : public ::testing::TestWithParam<Calculation> {
 protected:
  void SetUp() override {
    std::string script;
    for (const char* c = GetParam().lengths; *c != '\0'; ++c)
      script += *c == ' ' ? "{Enter}" : std::string(1, *c);
    script += "{Enter}{text result.txt}{shot result.png}";
    // The next calculation starts cleanly after any outcome.
    script += "i{text next.txt}";
    run = RunScript(directory.path, script);
    ASSERT_EQ(run.status, 0) << run.errors;
    text = ReadTextDump(directory.path / "result.txt");
    picture = ReadPng(directory.path / "result.png");
    ASSERT_EQ(text.size(), 30u);
    ASSERT_EQ(picture.pixels.size(), 640u * 480u);
  }

  // The one colour of all ink in cells (row, first..last).
  Colour InkColour(int row, int first, int last) const {
    Colour ink = kBlack;
    for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y) {
      for (int x = (first - 1) * kCellWidth; x < last * kCellWidth; ++x) {
        const Colour pixel = picture.At(x, y);
        if (pixel == kBlack) continue;
        if (ink != kBlack && pixel != ink) return 0xFF;  // more than one colour
        ink = pixel;
      }
    }
    return ink;
  }

  ScratchDirectory directory{"whole-program"};
  ScriptRun run;
  TextDump text;
  IndexedPng picture;
};

TEST_P(WholeProgramTest, ShowsTheOutcomeInTheResultRows) {
  const Calculation& c = GetParam();
  const int heading_length = static_cast<int>(Cp437FromUtf8(c.heading).size());
  EXPECT_EQ(Cells(text, 18, 66, 15), InsideThePanel(c.heading));
  EXPECT_EQ(InkColour(18, 66, 65 + heading_length), c.heading_colour);
  for (int i = 0; i < 3; ++i) {
    const std::string line = c.lines[i];
    EXPECT_EQ(Cells(text, 20 + i, 66, 15), InsideThePanel(line)) << "row " << 20 + i;
    if (!line.empty()) {
      EXPECT_EQ(InkColour(20 + i, 66, 65 + static_cast<int>(line.size())), kLightBlue);
    }
  }
  EXPECT_EQ(Cells(text, 26, 66, 12), "Ismét:     I");  // the legend follows every outcome
  EXPECT_EQ(InkColour(26, 66, 77), kLightGrey);
}

// The next calculation starts from a cleared screen.
TEST_P(WholeProgramTest, NextOneStartsOnAClearedScreen) {
  const TextDump next = ReadTextDump(directory.path / "next.txt");
  ASSERT_EQ(next.size(), 30u);
  EXPECT_EQ(Cells(next, 8, 66, 8), "AC = _m ");
  EXPECT_EQ(Cells(next, 18, 66, 14), std::string(14, ' '));
  EXPECT_EQ(Cells(next, 20, 66, 14), std::string(14, ' '));
}

INSTANTIATE_TEST_SUITE_P(
    Calculations, WholeProgramTest,
    ::testing::Values(
        Calculation{"WorkedExample",
                    "3 4 10 5 5 5",
                    "P koordinátái",
                    kWhite,
                    {"x =   1.500 m", "y =   2.000 m", "z =   5.670 m"}},
        Calculation{"StraightBelowC",
                    "6 6 20 10 10 8",
                    "P koordinátái",
                    kWhite,
                    {"x =   0.000 m", "y =   0.000 m", "z =  12.000 m"}},
        Calculation{"ImpossibleTriangle", "3 4 10 20 1 5", "Hibás adatok", kRed, {"", "", ""}},
        Calculation{"ZeroDivisor", "0 4 10 5 5 5", "Hibás adatok", kRed, {"", "", ""}},
        Calculation{"NoPointInSpace", "10 10 5 11 11 1", "Hibás adatok", kRed, {"", "", ""}},
        // Four integer digits reach the border in column 80.
        Calculation{"FourIntegerDigits",
                    "2000 1 2000 2000 2000 2000",
                    "P koordinátái",
                    kWhite,
                    {"x = %1000.000 m", "y =   0.500 m", "z = 267.949 m"}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Five integer digits make the line 16 characters long: its "m" wraps to
// column 1 of the next row, on the figure's side, and the next line still
// starts at its own row.
TEST(WholeProgramWrapTest, FifthIntegerDigitWrapsTheUnitToTheNextRow) {
  ScratchDirectory directory("wrap");
  const ScriptRun run =
      RunScript(directory.path,
                "20000{Enter}1{Enter}20000{Enter}20000{Enter}20000{Enter}20000{Enter}"
                "{text result.txt}");
  ASSERT_EQ(run.status, 0) << run.errors;
  const TextDump text = ReadTextDump(directory.path / "result.txt");
  ASSERT_EQ(text.size(), 30u);
  EXPECT_EQ(Cells(text, 20, 66, 15), "x = %10000.000 ");
  EXPECT_EQ(Cells(text, 21, 1, 1), "m");
  EXPECT_EQ(Cells(text, 21, 66, 15), "y =   0.500 m ║");
  EXPECT_EQ(Cells(text, 22, 66, 15), "z = %2679.492 m");
}

}  // namespace
}  // namespace lokatrix
