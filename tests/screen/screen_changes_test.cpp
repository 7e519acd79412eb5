// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "screen/screen.h"

// The screen knows what changed: after every drawing the changed box is
// exactly the bounds of the pixels that now differ, and the picture version
// moves only when some pixel did.

namespace lokatrix {
namespace {

using Picture = std::array<Colour, kScreenWidth * kScreenHeight>;

PixelBox DifferenceBox(const Picture& before, const Picture& after) {
  PixelBox box{};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + x;
      if (before[at] != after[at]) box = Union(box, {x, y, x + 1, y + 1});
    }
  }
  return box;
}

std::string Describe(PixelBox box) {
  if (IsEmpty(box)) return "nothing";
  return std::to_string(box.left) + "," + std::to_string(box.top) + " to " +
         std::to_string(box.right) + "," + std::to_string(box.bottom);
}

bool Contains(PixelBox outer, PixelBox inner) {
  if (IsEmpty(inner)) return true;
  return !IsEmpty(outer) && outer.left <= inner.left && outer.top <= inner.top &&
         outer.right >= inner.right && outer.bottom >= inner.bottom;
}

// Runs one drawing and checks the box and the version against the pixels.
// A print that scrolls is two changes, the scroll and the print; a pixel the
// one changes and the other changes back still counts, so there the box only
// has to hold every changed pixel.
void ExpectExactChange(Screen& screen, const std::function<void(Screen&)>& draw,
                       const std::string& what, bool scrolls = false) {
  auto before = std::make_unique<Picture>(screen.pixels);
  TakeChangedBox(screen);
  const std::uint64_t version = screen.picture_version;
  draw(screen);
  const PixelBox expected = DifferenceBox(*before, screen.pixels);
  const PixelBox changed = TakeChangedBox(screen);
  if (scrolls) {
    EXPECT_TRUE(Contains(changed, expected)) << what << ": " << Describe(changed);
    return;
  }
  EXPECT_EQ(Describe(changed), Describe(expected)) << what;
  EXPECT_EQ(screen.picture_version != version, !IsEmpty(expected)) << what;
}

struct RepeatCase {
  const char* name;
  std::function<void(Screen&)> draw;
};

// Done twice, the second time changes nothing at all.
class RepeatedDrawingTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatedDrawingTest, ChangesNothingTheSecondTime) {
  auto screen = std::make_unique<Screen>();
  SetGraphicsMode(*screen);
  PrintTextAt(*screen, 5, 5, "Lokatrix", true);
  DrawLine(*screen, {0, 0}, {639, 479}, kRed);
  GetParam().draw(*screen);
  TakeChangedBox(*screen);
  const std::uint64_t version = screen->picture_version;
  GetParam().draw(*screen);
  EXPECT_TRUE(IsEmpty(TakeChangedBox(*screen)));
  EXPECT_EQ(screen->picture_version, version);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, RepeatedDrawingTest,
    ::testing::Values(
        RepeatCase{"SameText", [](Screen& s) { PrintTextAt(s, 8, 71, "12,5_m ", true); }},
        RepeatCase{"Spaces", [](Screen& s) { PrintTextAt(s, 20, 1, "      ", false); }},
        RepeatCase{"SlopedLine",
                   [](Screen& s) {
                     DrawLine(s, {10, 400}, {300, 20}, kYellow);
                   }},
        RepeatCase{"HorizontalLine",
                   [](Screen& s) {
                     DrawLine(s, {-50, 240}, {900, 240});
                   }},
        RepeatCase{"VerticalLine",
                   [](Screen& s) {
                     DrawLine(s, {320, -5}, {320, 700});
                   }},
        RepeatCase{"Rectangle",
                   [](Screen& s) {
                     DrawRectangle(s, {50, 150}, {330, 400});
                   }},
        RepeatCase{"Clear", [](Screen& s) { ClearScreen(s); }}),
    [](const ::testing::TestParamInfo<RepeatCase>& param) {
      return std::string(param.param.name);
    });

// A glyph over another that shares most of its pixels: the box is the bounds
// of the pixels that differ, not the whole cell.
TEST(ScreenChangesTest, OverprintingMarksOnlyTheDifferingPixels) {
  auto screen = std::make_unique<Screen>();
  SetGraphicsMode(*screen);
  PrintTextAt(*screen, 3, 3, "E", false);
  ExpectExactChange(
      *screen, [](Screen& s) { PrintTextAt(s, 3, 3, "F", false); }, "F over E");
  ExpectExactChange(
      *screen, [](Screen& s) { SetColour(s, kYellow); }, "colour only");
  ExpectExactChange(
      *screen, [](Screen& s) { PrintTextAt(s, 3, 3, "F", false); }, "yellow F");
}

// Many drawings of every kind, each checked on its own: prints anywhere
// (scrolling below row 29 and wrapping included), lines and rectangles on and
// off the screen, and clears.
TEST(ScreenChangesTest, EveryDrawingMarksExactlyWhatChanged) {
  auto screen = std::make_unique<Screen>();
  SetGraphicsMode(*screen);
  std::mt19937 random(7);
  const auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const std::string texts[] = {"A", "Hibás adatok", "  ", "0123456789", "_m ", "IIII", "x"};
  for (int n = 0; n < 600; ++n) {
    const Colour colour = static_cast<Colour>(between(0, 15));
    const std::string& text = texts[between(0, 6)];
    const int row = between(1, 30);
    const int column = between(1, 80);
    const ScreenPoint p{static_cast<float>(between(-100, 740)),
                        static_cast<float>(between(-100, 580))};
    const ScreenPoint q{static_cast<float>(between(-100, 740)),
                        static_cast<float>(between(-100, 580))};
    switch (between(0, 9)) {
      case 0:
        ExpectExactChange(
            *screen, [](Screen& s) { ClearScreen(s); }, "clear");
        break;
      case 1:
      case 2:
        ExpectExactChange(
            *screen, [&](Screen& s) { DrawLine(s, p, q, colour); }, "line");
        break;
      case 3:
        ExpectExactChange(
            *screen, [&](Screen& s) { DrawRectangle(s, p, q, colour); }, "rectangle");
        break;
      default:
        ExpectExactChange(
            *screen,
            [&](Screen& s) {
              SetColour(s, colour);
              PrintTextAt(s, row, column, text, between(0, 1) == 1);
            },
            "print of '" + text + "' at " + std::to_string(row) + "," + std::to_string(column),
            row >= 29);
    }
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace lokatrix
