/*
 * Runs the whole program against a scripted back end and checks the side panel, the restart cycle
 * and the keys that steer them. The back end copies the screen at each wait for a key, then
 * supplies the next key or, when none is left, throws to end the run. The tests then read the
 * cells and pixels of those copies, so the number of copies also tells how often the program
 * waited.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/cycle.h"
#include "screen/back_end.h"
#include "screen/cp437.h"
#include "screen/panel.h"
#include "screen/snapshot.h"

namespace lokatrix {
namespace {

// Types the given keys one at a time, each only once the program waits for
// a key, and keeps a copy of the screen as it was at every wait.
struct TypingPerson final : DisplayBackEnd {
  explicit TypingPerson(std::vector<Key> typed) : keys(std::move(typed)) {}
  // Supplies nothing, so scripted keys arrive only through AwaitKey and each one costs the program
  // a wait.
  void CollectKeys(KeyBuffer&) override {}
  void AwaitKey(Screen& screen) override {
    // The copy comes before the throw, so the screen after the last key is kept too: two keys that
    // each lead to another wait give three copies.
    seen.push_back(screen);
    // RunWithKeys has no handler for this, so RunProgram must catch it and return normally.
    if (next == keys.size()) throw ProgramEnded{};
    PushKey(screen.keys, keys[next++]);
  }
  void RestoreDisplay(const Screen&) override { restored = true; }

  std::vector<Key> keys;
  std::size_t next = 0;
  std::vector<Screen> seen;
  bool restored = false;
};

// Rows and columns count from 1; first 63 with count 18 reads columns 63 to 80.
std::string Cells(const Screen& screen, int row, int first, int count) {
  std::string text;
  for (int column = first; column < first + count; ++column) {
    const auto code = CharacterAt(screen, row, column);
    // A never-printed cell becomes a zero byte, which keeps it distinct from a printed space.
    text.push_back(code == kNeverPrinted ? '\0' : static_cast<char>(code));
  }
  return text;
}

// The colour of the ink in a text cell: the one non-black colour there.
Colour InkOf(const Screen& screen, int row, int column) {
  for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y) {
    for (int x = (column - 1) * kCellWidth; x < column * kCellWidth; ++x) {
      if (PixelAt(screen, x, y) != kBlack) return PixelAt(screen, x, y);
    }
  }
  // A cell without ink, such as a space, gives black.
  return kBlack;
}

std::vector<Screen> RunWithKeys(std::vector<Key> keys, int* status = nullptr) {
  TypingPerson person(std::move(keys));
  Screen screen;
  screen.back_end = &person;
  const int exit_status = RunProgram(screen);
  if (status != nullptr) *status = exit_status;
  return person.seen;
}

TEST(PanelTest, FrameStandsInColumns63To80OfRows1To29) {
  const Screen screen = RunWithKeys({}).front();
  EXPECT_EQ(Cells(screen, 1, 63, 18), Cp437FromUtf8("╔════════════════╗"));
  EXPECT_EQ(Cells(screen, 2, 63, 18), Cp437FromUtf8("║    Lokatrix    ║"));
  EXPECT_EQ(Cells(screen, 3, 63, 18), Cp437FromUtf8("╚════════════════╝"));
  EXPECT_EQ(Cells(screen, 4, 63, 18), Cp437FromUtf8("╔════════════════╗"));
  // Sample rows without text; their inner cells must be printed spaces, since untouched cells
  // would read as zero bytes.
  for (int row : {5, 7, 15, 25, 28}) {
    EXPECT_EQ(Cells(screen, row, 63, 18), Cp437FromUtf8("║                ║")) << row;
  }
  EXPECT_EQ(Cells(screen, 29, 63, 18), Cp437FromUtf8("╚════════════════╝"));
  EXPECT_EQ(Cells(screen, 30, 1, 80), std::string(80, '\0'));  // nothing in row 30
  EXPECT_EQ(Cells(screen, 10, 1, 62), std::string(62, '\0'));  // the left side is left alone
}

TEST(PanelTest, HeadingAndKeyLegendStandInTheirRowsAndColours) {
  const Screen screen = RunWithKeys({}).front();
  EXPECT_EQ(Cells(screen, 6, 67, 11), "Adatbevitel");
  EXPECT_EQ(InkOf(screen, 6, 67), kYellow);
  EXPECT_EQ(Cells(screen, 26, 66, 12), Cp437FromUtf8("Ismét:     I"));
  EXPECT_EQ(Cells(screen, 27, 66, 12), Cp437FromUtf8("Vége:    Esc"));
  EXPECT_EQ(InkOf(screen, 26, 66), kLightGrey);
  EXPECT_EQ(InkOf(screen, 27, 77), kLightGrey);
  EXPECT_EQ(screen.colour, kLightGrey);  // the legend leaves light grey in force
}

TEST(CycleTest, FirstFrameIsWhiteAndEveryLaterOneLightGrey) {
  const auto seen = RunWithKeys({CharacterKey('i'), CharacterKey('I')});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(InkOf(seen[0], 1, 63), kWhite);
  EXPECT_EQ(InkOf(seen[0], 29, 80), kWhite);
  EXPECT_EQ(InkOf(seen[1], 1, 63), kLightGrey);
  EXPECT_EQ(InkOf(seen[2], 29, 80), kLightGrey);
}

TEST(CycleTest, SecondCycleShowsThePictureOfTheFirstWithAGreyFrame) {
  const auto seen = RunWithKeys({CharacterKey('i')});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].characters, seen[1].characters);
  for (std::size_t i = 0; i < seen[0].pixels.size(); ++i) {
    const Colour first = seen[0].pixels[i];
    const Colour second = seen[1].pixels[i];
    // White marks the first cycle's frame; each other pixel must come out the same in the second
    // cycle.
    if (first == kWhite) {
      ASSERT_EQ(second, kLightGrey) << "pixel " << i;
    } else {
      ASSERT_EQ(second, first) << "pixel " << i;
    }
  }
}

TEST(KeyChoiceTest, KeysOtherThanIAndEscAreIgnored) {
  const std::vector<Key> ignored = {CharacterKey('x'), CharacterKey('5'), CharacterKey(kEnter),
                                    CharacterKey(' '), CharacterKey('j'), ExtendedKey(kScanUp),
                                    ExtendedKey(kScanF1), CharacterKey(3)};
  const auto seen = RunWithKeys(ignored);
  // An ignored key must lead straight to another wait; had one ended the program, there would be
  // fewer copies.
  ASSERT_EQ(seen.size(), ignored.size() + 1);
  for (const Screen& screen : seen) {
    EXPECT_EQ(InkOf(screen, 1, 63), kWhite);  // still the first cycle
    EXPECT_EQ(screen.pixels, seen[0].pixels);
  }
}

TEST(KeyChoiceTest, EscRestoresTheDisplayAndEndsWithStatusZero) {
  // The trailing "i" is there to show that nothing is read after Esc.
  TypingPerson person({CharacterKey('x'), CharacterKey(kEscape), CharacterKey('i')});
  Screen screen;
  screen.back_end = &person;
  EXPECT_EQ(RunProgram(screen), 0);
  EXPECT_TRUE(person.restored);
  EXPECT_EQ(person.next, 2u);  // the "i" after Esc was never read
  EXPECT_FALSE(screen.graphics_mode);
  for (const Colour pixel : screen.pixels) ASSERT_EQ(pixel, kBlack);
}

TEST(KeyChoiceTest, AKeyTypedAheadIsActedOnWhenTheChoiceBegins) {
  // With no scripted keys the first wait ends the run, so the single copy shows whether the
  // buffered key was used before waiting; had it been dropped, the frame would still be white.
  TypingPerson person({});
  Screen screen;
  screen.back_end = &person;
  PushKey(screen.keys, CharacterKey('i'));  // pressed while the first cycle draws
  RunProgram(screen);
  ASSERT_EQ(person.seen.size(), 1u);  // the first wait is already in the second cycle
  EXPECT_EQ(InkOf(person.seen[0], 1, 63), kLightGrey);
}

}  // namespace
}  // namespace lokatrix
