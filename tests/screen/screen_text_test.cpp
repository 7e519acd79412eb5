// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "screen/font.h"
#include "screen/screen.h"
#include "tests/support/screen_cells.h"

namespace lokatrix {
namespace {

// Checks how PrintText paints character cells, moves the text position and scrolls, and what
// SetGraphicsMode and ClearScreen reset. The tests set a position, print, and then compare pixels,
// recorded characters and the new position. Rows and columns count from 1, and column 81 means
// that the row is full and the move to the next row is still pending. ScrollTest builds on this
// fixture and fills the screen with markers, so that a scroll shows in both the characters and the
// pixels.
class PrintTextTest : public ::testing::Test {
 protected:
  void SetUp() override { SetGraphicsMode(screen); }

  Screen screen;
};

TEST_F(PrintTextTest, PaintsGlyphInCurrentColourAndBlanksTheRestOfTheCell) {
  // Drawn before the text, so that the test can tell a cell that was blanked from one that was
  // black all along.
  DrawLine(screen, {0, 5}, {639, 5}, kRed);  // a line through the cells of row 1
  SetColour(screen, kYellow);
  SetTextPosition(screen, 1, 3);
  PrintText(screen, "A", false);
  const auto& glyph = kGlyphs['A'];
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      // Bit 7 of a glyph row is its leftmost pixel, so x = 2 tests 0x20. Column 3 starts at pixel
      // (3 - 1) * 8 = 16.
      const bool ink = (glyph[y] & (0x80 >> x)) != 0;
      EXPECT_EQ(PixelAt(screen, 16 + x, y), ink ? kYellow : kBlack) << x << "," << y;
    }
  }
  EXPECT_EQ(PixelAt(screen, 15, 5), kRed);  // the neighbouring cells keep the line
  EXPECT_EQ(PixelAt(screen, 24, 5), kRed);
  EXPECT_EQ(CharacterAt(screen, 1, 3), 'A');
  EXPECT_EQ(screen.position.row, 1);
  EXPECT_EQ(screen.position.column, 4);
}

struct FitCase {
  const char* name;
  int column;
  int length;
  int first_row;  // where the first character lands
  int first_column;
  TextPosition after;  // without newline
};

class PrintTextFitTest : public ::testing::TestWithParam<FitCase> {};

// A newline comes first only when the text does not fit in the row.
TEST_P(PrintTextFitTest, NewlineFirstOnlyIfTooLong) {
  const FitCase& c = GetParam();
  Screen screen;
  SetGraphicsMode(screen);
  SetTextPosition(screen, 10, c.column);
  PrintText(screen, std::string(static_cast<std::size_t>(c.length), 'x'), false);
  EXPECT_EQ(CharacterAt(screen, c.first_row, c.first_column), 'x');
  // Column 1 has no cell to its left. Elsewhere the untouched neighbour shows that the text did
  // not start earlier.
  if (c.first_column > 1) {
    EXPECT_EQ(CharacterAt(screen, c.first_row, c.first_column - 1), kNeverPrinted);
  }
  EXPECT_EQ(screen.position.row, c.after.row);
  EXPECT_EQ(screen.position.column, c.after.column);
}

// A row has room for 81 - column characters. From column 75 six fit and leave the position at 81;
// seven move to row 11 and end at column 8. From column 1 a newline would gain nothing, so 85
// characters start at once: 80 on row 10 and 5 on row 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintTextFitTest,
    ::testing::Values(FitCase{"ExactFitWaitsAfterColumn80", 75, 6, 10, 75, {10, 81}},
                      FitCase{"OneTooManyStartsOnNextRow", 75, 7, 11, 1, {11, 8}},
                      FitCase{"AtColumnOneLongTextWraps", 1, 85, 10, 1, {11, 6}},
                      FitCase{"LastColumnTakesOneCharacter", 80, 1, 10, 80, {10, 81}},
                      FitCase{"FrameLineFrom63EndsIn80", 63, 18, 10, 63, {10, 81}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(PrintTextTest, AfterColumn80ANewlineMovesOnlyOnce) {
  SetTextPosition(screen, 5, 79);
  // The text fills columns 79 and 80 and leaves the wrap pending. The newline takes its place, so
  // the position goes to row 6 and not to row 7.
  PrintText(screen, "ab", true);
  EXPECT_EQ(screen.position.row, 6);
  EXPECT_EQ(screen.position.column, 1);
  EXPECT_EQ(CharacterAt(screen, 6, 1), kNeverPrinted);
}

TEST_F(PrintTextTest, AfterColumn80TheNextCharacterGoesToTheNextRow) {
  SetTextPosition(screen, 5, 80);
  PrintText(screen, "a", false);
  EXPECT_EQ(screen.position.column, 81);
  PrintText(screen, "b", false);  // one character fits no longer; it moves on first
  EXPECT_EQ(CharacterAt(screen, 6, 1), 'b');
  // The dot stands for a cell that was never printed, here column 79.
  EXPECT_EQ(CellText(screen, 5, 79, 2, '.'), ".a");
  // Without a fit test the characters themselves wrap: text printed one
  // character at a time continues at column 1.
  SetTextPosition(screen, 8, 79);
  for (const char c : std::string("wxyz")) PrintText(screen, std::string(1, c), false);
  EXPECT_EQ(CellText(screen, 8, 79, 2, '.'), "wx");
  EXPECT_EQ(CellText(screen, 9, 1, 2, '.'), "yz");
}

class ScrollTest : public PrintTextTest {
 protected:
  void SetUp() override {
    PrintTextTest::SetUp();
    for (int row = 1; row <= kTextRows; ++row) {
      SetTextPosition(screen, row, 1);
      // Printed without a newline, because a newline on row 29 or 30 would scroll the letters
      // already placed. Row 29 gets 'A' + 28 and row 30 gets 'A' + 29.
      PrintText(screen, std::string(1, static_cast<char>('A' + row - 1)), false);
    }
    DrawLine(screen, {100, 20}, {200, 20}, kRed);    // in row 2
    DrawLine(screen, {100, 470}, {200, 470}, kRed);  // in row 30
  }
};

TEST_F(ScrollTest, NewlineOnRow29ScrollsRows1To29AndKeepsRow30) {
  SetTextPosition(screen, 29, 5);
  // Empty text prints no character, so the newline is the only effect.
  PrintText(screen, "", true);
  EXPECT_EQ(screen.position.row, 29);
  EXPECT_EQ(screen.position.column, 1);
  EXPECT_EQ(CharacterAt(screen, 1, 1), 'B');
  EXPECT_EQ(CharacterAt(screen, 28, 1), 'A' + 28);
  EXPECT_EQ(CharacterAt(screen, 29, 1), kNeverPrinted);
  EXPECT_EQ(CharacterAt(screen, 30, 1), 'A' + 29);
  EXPECT_EQ(PixelAt(screen, 150, 4), kRed);  // moved up 16 pixels
  EXPECT_EQ(PixelAt(screen, 150, 20), kBlack);
  EXPECT_EQ(PixelAt(screen, 150, 470), kRed);  // row 30 is not scrolled
  // Row 29 covers pixel rows 28 * 16 = 448 to 463, which the scroll must leave blank.
  for (int y = 448; y < 464; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(PixelAt(screen, x, y), kBlack);
  }
}

TEST_F(ScrollTest, NewlineOnRow30ScrollsTheSameWayAndReturnsToRow29) {
  SetTextPosition(screen, 30, 3);
  // The character is printed on row 30 before the newline scrolls, and it stays there because that
  // row does not move.
  PrintText(screen, "q", true);
  EXPECT_EQ(screen.position.row, 29);
  EXPECT_EQ(screen.position.column, 1);
  EXPECT_EQ(CharacterAt(screen, 1, 1), 'B');
  EXPECT_EQ(CharacterAt(screen, 30, 3), 'q');
}

TEST_F(ScrollTest, TextRunningPastRow29ScrollsAsItGoes) {
  SetTextPosition(screen, 29, 79);
  PrintText(screen, "xyz", false);                  // does not fit: newline first, which scrolls
  EXPECT_EQ(CharacterAt(screen, 28, 1), 'A' + 28);  // the old row 29 moved up
  EXPECT_EQ(CharacterAt(screen, 29, 1), 'x');
  EXPECT_EQ(screen.position.row, 29);
  EXPECT_EQ(screen.position.column, 4);
}

TEST(ScreenModeTest, GraphicsModeStartsBlankWithWhiteAndIsSetOnlyOnce) {
  Screen screen;
  ClearScreen(screen);
  SetGraphicsMode(screen);
  EXPECT_EQ(screen.colour, kWhite);
  EXPECT_EQ(screen.last_point.x, 320);
  EXPECT_EQ(screen.last_point.y, 240);
  // Values other than the defaults, so that a second initialisation would show.
  SetColour(screen, kLightGrey);
  SetTextPosition(screen, 7, 7);
  SetGraphicsMode(screen);  // already in it: changes nothing
  EXPECT_EQ(screen.colour, kLightGrey);
  EXPECT_EQ(screen.position.row, 7);
}

TEST(ScreenModeTest, ClearScreenBlanksEverythingButKeepsTheColour) {
  Screen screen;
  SetGraphicsMode(screen);
  SetColour(screen, kYellow);
  SetTextPosition(screen, 9, 9);
  PrintText(screen, "Hello", true);
  // Moves last_point to (639, 479), so that its return to the centre can be seen below.
  DrawLine(screen, {0, 0}, {639, 479});
  ClearScreen(screen);
  for (const Colour pixel : screen.pixels) ASSERT_EQ(pixel, kBlack);
  for (const auto cell : screen.characters) ASSERT_EQ(cell, kNeverPrinted);
  EXPECT_EQ(screen.colour, kYellow);
  EXPECT_EQ(screen.position.row, 1);
  EXPECT_EQ(screen.position.column, 1);
  EXPECT_EQ(screen.last_point.x, 320);
  EXPECT_EQ(screen.last_point.y, 240);
}

}  // namespace
}  // namespace lokatrix
