// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cycle.h"
#include "screen/back_end.h"
#include "screen/cp437.h"
#include "tests/support/golden_text.h"
#include "tests/support/screen_cells.h"
#include "tests/support/typing_person.h"

namespace lokatrix {
namespace {

// The worked example's screen, where the panel's texts are pinned.
constexpr char kGolden[] = "example";

// A wait counts as the key choice when the 12 cells from row 26, column 66 match the golden text
// there, so this is how the tests tell such waits from those for the six fields. The static keeps
// the golden cells after the first call, as the check runs for many screens.
bool ShowsKeyChoice(const Screen& screen) {
  static const std::string again = GoldenCells(kGolden, 26, 66, 12);
  return CellText(screen, 26, 66, 12) == again;
}

// The key choice's keys for a person who answers the six fields of every
// calculation and types these keys, one at a time, at the key choice.
struct Choices {
  std::vector<Key> keys;
  std::size_t next = 0;  // how many have been typed
};

// The choices are captured by reference, so a test can read afterwards how many keys were taken,
// and they must outlive the returned function. The count of answers lives in the closure and wraps
// at 6: a seventh field wait, with the count at 6, gets the first answer again. Once the choice
// keys are used up, the empty reply brings no further wait.
Typing AnswersAndChoices(Choices& choices) {
  return [&choices, answered = std::size_t{0}](const Screen& screen) mutable -> std::vector<Key> {
    if (!ShowsKeyChoice(screen)) return WorkedExampleAnswers()[answered++ % 6];
    if (choices.next == choices.keys.size()) return {};
    return {choices.keys[choices.next++]};
  };
}

// The screens of the waits at the key choice.
std::vector<Screen> AtChoice(const std::vector<Screen>& seen) {
  std::vector<Screen> at_choice;
  for (const Screen& screen : seen) {
    if (ShowsKeyChoice(screen)) at_choice.push_back(screen);
  }
  return at_choice;
}

// With n keys, none of them Esc, this gives n + 1 screens: one for the wait that each key answers
// and a last one for the wait left without a key. An empty list therefore still gives one screen,
// which the callers of front() rely on.
std::vector<Screen> ScreensAtChoice(std::vector<Key> keys) {
  Choices choices{std::move(keys)};
  TypingPerson person(AnswersAndChoices(choices));
  Screen screen;
  Play(RunProgram(screen), screen, person);
  return AtChoice(person.seen);
}

TEST(PanelTest, FrameStandsInColumns63To80OfRows1To29) {
  const Screen screen = ScreensAtChoice({}).front();
  for (int row = 1; row <= 4; ++row)
    EXPECT_EQ(CellText(screen, row, 63, 18), GoldenCells(kGolden, row, 63, 18)) << row;
  // In these rows only the two side cells are compared, because the cells between them hold the
  // panel's contents.
  for (int row : {5, 7, 11, 15, 25, 28}) {
    EXPECT_EQ(CellText(screen, row, 63, 1), Cp437FromUtf8("║")) << row;
    EXPECT_EQ(CellText(screen, row, 80, 1), Cp437FromUtf8("║")) << row;
  }
  EXPECT_EQ(CellText(screen, 29, 63, 18), GoldenCells(kGolden, 29, 63, 18));
  EXPECT_EQ(CellText(screen, 30, 1, 80, '\0'), std::string(80, '\0'));  // nothing in row 30
}

TEST(PanelTest, HeadingAndKeyLegendStandInTheirRowsAndColours) {
  const Screen screen = ScreensAtChoice({}).front();
  EXPECT_EQ(CellText(screen, 6, 67, 11), GoldenCells(kGolden, 6, 67, 11));
  EXPECT_EQ(InkOf(screen, 6, 67), kYellow);
  EXPECT_EQ(CellText(screen, 26, 66, 12), GoldenCells(kGolden, 26, 66, 12));
  EXPECT_EQ(CellText(screen, 27, 66, 12), GoldenCells(kGolden, 27, 66, 12));
  EXPECT_EQ(InkOf(screen, 26, 66), kLightGrey);
  // Column 77 is the last of the 12 legend cells that start at 66, so the two ink checks take the
  // first cell of one row and the last of the next.
  EXPECT_EQ(InkOf(screen, 27, 77), kLightGrey);
  EXPECT_EQ(screen.colour, kLightGrey);  // the legend leaves light grey in force
}

TEST(CycleTest, FirstFrameIsWhiteAndEveryLaterOneLightGrey) {
  const auto seen = ScreensAtChoice({CharacterKey('i'), CharacterKey('I')});
  ASSERT_EQ(seen.size(), 3u);
  // Columns 63 and 80 in rows 1 and 29 are opposite corners of the frame.
  EXPECT_EQ(InkOf(seen[0], 1, 63), kWhite);
  EXPECT_EQ(InkOf(seen[0], 29, 80), kWhite);
  EXPECT_EQ(InkOf(seen[1], 1, 63), kLightGrey);
  EXPECT_EQ(InkOf(seen[2], 29, 80), kLightGrey);
}

TEST(CycleTest, SecondCycleShowsThePictureOfTheFirstWithAGreyFrame) {
  const auto seen = ScreensAtChoice({CharacterKey('i')});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].characters, seen[1].characters);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // Cells count from 1 and pixels from 0, so column 63 covers x from 62 to just under 63 cell
      // widths. The frame area is columns 63 and 80 of rows 1 to 29, plus the full panel width in
      // rows 1 to 4 and 29.
      const bool in_frame = x >= 62 * kCellWidth && y < 29 * kCellHeight &&
                            (x < 63 * kCellWidth || x >= 79 * kCellWidth || y < 4 * kCellHeight ||
                             y >= 28 * kCellHeight);
      const Colour first = PixelAt(seen[0], x, y);
      const Colour second = PixelAt(seen[1], x, y);
      // Black pixels in the frame's cells are background, which both cycles share, so they go to
      // the plain comparison.
      if (in_frame && first != kBlack) {
        ASSERT_EQ(first, kWhite) << x << "," << y;
        ASSERT_EQ(second, kLightGrey) << x << "," << y;
      } else {
        ASSERT_EQ(second, first) << x << "," << y;
      }
    }
  }
}

TEST(KeyChoiceTest, KeysOtherThanIAndEscAreIgnored) {
  const std::vector<Key> ignored = {CharacterKey('x'),    CharacterKey('5'), CharacterKey(kEnter),
                                    CharacterKey(' '),    CharacterKey('j'), ExtendedKey(kScanUp),
                                    ExtendedKey(kScanF1), CharacterKey(3)};
  const auto seen = ScreensAtChoice(ignored);
  // The count alone would not reveal a key taken for "i", since the fields would be answered again
  // and lead to another choice; the white frame below rules that out. A key that ended the program
  // would make the list shorter.
  ASSERT_EQ(seen.size(), ignored.size() + 1);
  for (const Screen& screen : seen) {
    EXPECT_EQ(InkOf(screen, 1, 63), kWhite);  // still the first cycle
    EXPECT_EQ(screen.pixels, seen[0].pixels);
  }
}

TEST(KeyChoiceTest, EscRestoresTheDisplayAndEndsWithStatusZero) {
  Choices choices{{CharacterKey('x'), CharacterKey(kEscape), CharacterKey('i')}};
  TypingPerson person(AnswersAndChoices(choices));
  Screen screen;
  EXPECT_EQ(Play(RunProgram(screen), screen, person), 0);
  EXPECT_TRUE(person.restored.has_value());
  EXPECT_EQ(choices.next, 2u);  // the "i" after Esc was never read
  EXPECT_FALSE(screen.graphics_mode);
  for (const Colour pixel : screen.pixels) ASSERT_EQ(pixel, kBlack);
}

TEST(KeyChoiceTest, AKeyTypedWhileTheResultIsDrawnIsActedOnWhenTheChoiceBegins) {
  // The last answer and "i" in one burst: the "i" waits in the buffer while
  // the result and the legend are drawn.
  std::size_t answered = 0;
  TypingPerson person([&answered](const Screen& screen) -> std::vector<Key> {
    if (ShowsKeyChoice(screen)) return {};
    std::vector<Key> keys = WorkedExampleAnswers()[answered % 6];
    // The count is 5 only at the sixth answer of the first calculation, so the "i" is sent once;
    // the second calculation ends at count 11 without it.
    if (answered++ == 5) keys.push_back(CharacterKey('i'));
    return keys;
  });
  Screen screen;
  Play(RunProgram(screen), screen, person);
  EXPECT_EQ(answered, 12u);  // the second calculation began at once
  const std::vector<Screen> at_choice = AtChoice(person.seen);
  // The first choice found its key in the buffer and never waited, so the one recorded wait
  // belongs to the second cycle, as its grey frame confirms.
  ASSERT_EQ(at_choice.size(), 1u);
  EXPECT_EQ(InkOf(at_choice[0], 1, 63), kLightGrey);
}

}  // namespace
}  // namespace lokatrix
