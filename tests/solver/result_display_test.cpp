// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/result_display.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "screen/cp437.h"
#include "screen/screen.h"
#include "tests/support/screen_cells.h"

namespace lokatrix {
namespace {

class ResultDisplayTest : public testing::Test {
 protected:
  Screen screen;

  void SetUp() override {
    SetGraphicsMode(screen);
    SetColour(screen, kLightGrey);
  }

  // The characters printed in a row from a column on, as UTF-8; a cell never
  // printed reads as "·".
  std::string TextAt(int row, int column, int length) const {
    return Utf8FromCp437(CellText(screen, row, column, length, Cp437FromUtf8("·")[0]));
  }

  static std::string NeverPrinted(int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += "·";
    return text;
  }

  // The colours of the lit pixels of a character cell.
  std::set<int> InkIn(int row, int column) const {
    std::set<int> colours;
    for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y) {
      for (int x = (column - 1) * kCellWidth; x < column * kCellWidth; ++x) {
        if (PixelAt(screen, x, y) != kBlack) colours.insert(PixelAt(screen, x, y));
      }
    }
    return colours;
  }

  // Every non-blank cell of the span is drawn in the one colour.
  void ExpectInk(int row, int column, int length, int colour) const {
    for (int c = column; c < column + length; ++c) {
      if (CharacterAt(screen, row, c) == ' ') continue;
      EXPECT_EQ(InkIn(row, c), std::set<int>{colour}) << "row " << row << " column " << c;
    }
  }
};

TEST_F(ResultDisplayTest, ValidLengthsShowTheCoordinatesInLightBlue) {
  const std::optional<Coordinates> outcome = OutcomeOf(ShowResult(screen, 3, 4, 10, 5, 5, 5));
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->x, 1.5f);
  EXPECT_EQ(outcome->y, 2.0f);

  EXPECT_EQ(TextAt(18, 65, 15), "·P koordinátái·");
  EXPECT_EQ(TextAt(20, 65, 15), "·x =   1.500 m·");
  EXPECT_EQ(TextAt(21, 65, 15), "·y =   2.000 m·");
  EXPECT_EQ(TextAt(22, 65, 15), "·z =   5.670 m·");
  EXPECT_EQ(TextAt(19, 65, 15), NeverPrinted(15));
  ExpectInk(18, 66, 13, kWhite);
  ExpectInk(20, 66, 13, kLightBlue);
  ExpectInk(21, 66, 13, kLightBlue);
  ExpectInk(22, 66, 13, kLightBlue);
  EXPECT_EQ(screen.colour, kLightBlue);
  // The last newline leaves the text position at the start of row 23.
  EXPECT_EQ(screen.position.row, 23);
  EXPECT_EQ(screen.position.column, 1);
}

TEST_F(ResultDisplayTest, InvalidLengthsShowTheMessageInRedAndNoCoordinates) {
  const std::optional<Coordinates> outcome = OutcomeOf(ShowResult(screen, 3, 4, 10, 20, 1, 18));
  EXPECT_FALSE(outcome.has_value());
  EXPECT_EQ(TextAt(18, 65, 14), "·Hibás adatok·");
  ExpectInk(18, 66, 12, kRed);
  for (int row = 19; row <= 22; ++row) {
    EXPECT_EQ(TextAt(row, 1, 80), NeverPrinted(80)) << "row " << row;
    for (int column = 1; column <= 80; ++column) {
      EXPECT_TRUE(InkIn(row, column).empty()) << "row " << row << " column " << column;
    }
  }
  EXPECT_EQ(screen.colour, kRed);
}

TEST_F(ResultDisplayTest, ZeroDivisorShowsTheInvalidMessage) {
  EXPECT_FALSE(OutcomeOf(ShowResult(screen, 0, 4, 10, 5, 5, 5)).has_value());
  EXPECT_EQ(TextAt(18, 66, 12), "Hibás adatok");
  EXPECT_EQ(TextAt(20, 66, 13), NeverPrinted(13));
}

TEST_F(ResultDisplayTest, FourIntegerDigitsEndOnTheRightBorderColumn) {
  // P = (1200, 0, 10) in the plane of A, B and C.
  ASSERT_TRUE(OutcomeOf(ShowResult(screen, 6, 900, 10, 1194, 1500, 1200)).has_value());
  EXPECT_EQ(TextAt(20, 66, 15), "x = %1200.000 m");
  ExpectInk(20, 66, 15, kLightBlue);
  EXPECT_EQ(CharacterAt(screen, 21, 1), kNeverPrinted);
  EXPECT_EQ(TextAt(21, 66, 13), "y =   0.000 m");
  EXPECT_EQ(TextAt(22, 66, 13), "z =  10.000 m");
}

TEST_F(ResultDisplayTest, FiveIntegerDigitsWrapTheUnitToTheNextRow) {
  // P = (12000, 0, 10): the x line is 16 characters long.
  ASSERT_TRUE(OutcomeOf(ShowResult(screen, 6, 9000, 10, 11994, 15000, 12000)).has_value());
  EXPECT_EQ(TextAt(20, 66, 15), "x = %12000.000 ");
  EXPECT_EQ(TextAt(21, 1, 2), "m·");
  EXPECT_EQ(InkIn(21, 1), std::set<int>{kLightBlue});
  // The y line still starts at its own row and column.
  EXPECT_EQ(TextAt(21, 66, 13), "y =   0.000 m");
  EXPECT_EQ(TextAt(22, 66, 13), "z =  10.000 m");
  EXPECT_EQ(CharacterAt(screen, 22, 1), kNeverPrinted);
}

TEST_F(ResultDisplayTest, FiveIntegerDigitsInTheLastLineWrapBelowTheResultRows) {
  // P straight below C, 8 m down from OC = 12345.
  ASSERT_TRUE(OutcomeOf(ShowResult(screen, 6, 6, 12345, 10, 10, 8)).has_value());
  EXPECT_EQ(TextAt(22, 66, 15), "z = %12337.000 ");
  EXPECT_EQ(TextAt(23, 1, 1), "m");
  EXPECT_EQ(screen.position.row, 24);
  EXPECT_EQ(screen.position.column, 1);
}

}  // namespace
}  // namespace lokatrix
