// SPDX-License-Identifier: GPL-2.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "screen/screen.h"
#include "tests/support/lit_pixels.h"

namespace lokatrix {
namespace {

using Pixels = std::vector<Pixel>;
using ::testing::UnorderedElementsAreArray;

// Checks lines, rectangles and step lines pixel by pixel on a Screen in graphics mode. A table of
// cases drives one parameterized test, which draws each line in both directions and compares the
// full set of lit pixels. The other tests look at colour, clipping and the last_point that a
// drawing call leaves behind for the next one. Each test makes its own Screen and calls
// SetGraphicsMode before it draws, so no state passes between tests.
struct LineCase {
  const char* name;
  ScreenPoint p;
  ScreenPoint q;
  // Order does not matter here, and an empty list means that nothing may be lit.
  Pixels expected;
};

class LinePixelTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LinePixelTest, DrawsExactlyThesePixels) {
  const LineCase& c = GetParam();
  Screen forward;
  SetGraphicsMode(forward);
  DrawLine(forward, c.p, c.q, kRed);
  EXPECT_THAT(LitPixels(forward), UnorderedElementsAreArray(c.expected));
  // The line is always drawn from the end with the smaller x, so both
  // directions give the same pixels.
  Screen backward;
  SetGraphicsMode(backward);
  DrawLine(backward, c.q, c.p, kRed);
  EXPECT_THAT(LitPixels(backward), UnorderedElementsAreArray(c.expected));
}

// The short axis steps once the line is more than a quarter pixel past the current row. At slope
// 1/8, x = 2 is exactly 2/8 past and stays on row 0, while x = 3 is 3/8 past and moves to row 1.
// The lambda at the end makes each name part of the test's name, so names must be unique and hold
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinePixelTest,
    ::testing::Values(
        LineCase{"Horizontal", {3, 7}, {6, 7}, {{3, 7}, {4, 7}, {5, 7}, {6, 7}}},
        LineCase{"Vertical", {2, 1}, {2, 3}, {{2, 1}, {2, 2}, {2, 3}}},
        LineCase{"SinglePoint", {9, 9}, {9, 9}, {{9, 9}}},
        LineCase{"Diagonal", {0, 3}, {3, 0}, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
        // Half way counts as past the quarter: the short axis steps early.
        LineCase{"SlopeOneHalf", {0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        // A quarter pixel exactly is not yet past it.
        LineCase{"SlopeOneQuarter", {0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        LineCase{"SlopeOneEighth",
                 {0, 0},
                 {8, 1},
                 {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}},
        LineCase{"RisingToTheRight", {0, 2}, {4, 0}, {{0, 2}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},
        LineCase{"Steep", {0, 0}, {1, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
        LineCase{"SteepRising", {0, 4}, {1, 0}, {{0, 4}, {0, 3}, {1, 2}, {1, 1}, {1, 0}}},
        // Coordinates round to the nearest pixel, halves to the even one.
        LineCase{"HalvesRoundToEven",
                 {0.5f, 2.5f},
                 {3.5f, 2.5f},
                 {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        LineCase{
            "OneAndAHalfRoundsUp", {1.5f, 1.49f}, {1.5f, 3.5f}, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        // Off-screen parts are skipped, the rest keeps the pixels of the
        // whole line.
        LineCase{"ClippedAtTheTopLeft", {-4, -2}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        LineCase{"ClippedAtTheRight",
                 {636, 10},
                 {700, 10},
                 {{636, 10}, {637, 10}, {638, 10}, {639, 10}}},
        LineCase{"ClippedAtTheBottom", {5, 477}, {5, 900}, {{5, 477}, {5, 478}, {5, 479}}},
        LineCase{"EntirelyOffScreen", {-50, -50}, {-10, 400}, {}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(DrawLineTest, UsesTheCurrentColourWhenNoneIsGivenAndRemembersTheEnd) {
  Screen screen;
  SetGraphicsMode(screen);
  SetColour(screen, kLightBlue);
  // The fraction separates the two uses of the end point: the pixel lit is column 20, but
  // last_point.x holds 20.4f.
  DrawLine(screen, {10, 10}, {20.4f, 10});
  EXPECT_EQ(PixelAt(screen, 20, 10), kLightBlue);
  EXPECT_EQ(screen.last_point.x, 20.4f);  // kept unrounded
  EXPECT_EQ(screen.last_point.y, 10);
}

TEST(DrawLineTest, OverwritesWhatWasThere) {
  Screen screen;
  SetGraphicsMode(screen);
  DrawLine(screen, {0, 5}, {10, 5}, kRed);
  // The two lines cross at (5, 5), where the later colour wins; (4, 5) lies on the first line
  // alone.
  DrawLine(screen, {5, 0}, {5, 10}, kYellow);
  EXPECT_EQ(PixelAt(screen, 5, 5), kYellow);
  EXPECT_EQ(PixelAt(screen, 4, 5), kRed);
}

TEST(DrawLineTest, HugeAndMissingCoordinatesDrawSafely) {
  Screen screen;
  SetGraphicsMode(screen);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One NaN coordinate is enough to suppress the whole line. This comes first because the later
  // calls light pixels on the same screen.
  DrawLine(screen, {nan, 0}, {10, 10}, kRed);
  EXPECT_TRUE(LitPixels(screen).empty());
  // The ends are 6e38 apart, more than the largest float (about 3.4e38), so their difference
  // overflows to infinity in single precision.
  DrawLine(screen, {-3e38f, 100}, {3e38f, 100}, kRed);
  for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(PixelAt(screen, x, 100), kRed);
  DrawLine(screen, {0, -1e30f}, {0, 1e30f}, kRed);
  for (int y = 0; y < kScreenHeight; ++y) ASSERT_EQ(PixelAt(screen, 0, y), kRed);
}

TEST(DrawRectangleTest, DrawsTheOutlineOnlyWhicheverCornersAreGiven) {
  Screen a;
  SetGraphicsMode(a);
  DrawRectangle(a, {2, 3}, {5, 6}, kDarkGrey);
  Screen b;
  SetGraphicsMode(b);
  DrawRectangle(b, {5, 3}, {2, 6}, kDarkGrey);
  // Both loops produce the four corners, for example (2, 3). The set keeps one of each, which
  // leaves 12 pixels; a duplicate would fail the match, because it counts repeated elements.
  std::set<Pixel> outline;
  for (int x = 2; x <= 5; ++x) outline.insert({{x, 3}, {x, 6}});
  for (int y = 3; y <= 6; ++y) outline.insert({{2, y}, {5, y}});
  EXPECT_THAT(LitPixels(a), UnorderedElementsAreArray(outline));
  EXPECT_THAT(LitPixels(b), UnorderedElementsAreArray(outline));
  EXPECT_EQ(PixelAt(a, 3, 4), kBlack);
  EXPECT_EQ(PixelAt(a, 2, 3), kDarkGrey);
  // The last point is the second corner as it was passed, not a sorted one.
  EXPECT_EQ(b.last_point.x, 2);
  EXPECT_EQ(b.last_point.y, 6);
}

TEST(DrawRectangleTest, IsClippedToTheScreen) {
  Screen screen;
  SetGraphicsMode(screen);
  // The right edge at 700 and the bottom edge at 500 are off the screen, so just the top and left
  // edges show.
  DrawRectangle(screen, {600, 470}, {700, 500}, kWhite);
  EXPECT_EQ(PixelAt(screen, 639, 470), kWhite);
  EXPECT_EQ(PixelAt(screen, 600, 479), kWhite);
  EXPECT_EQ(PixelAt(screen, 639, 479), kBlack);  // inside, not on the outline
}

TEST(DrawStepLineTest, StartsFromTheLastPointAndEndsAtTheSecondEnd) {
  Screen screen;
  SetGraphicsMode(screen);
  SetColour(screen, kLightBlue);
  DrawLine(screen, {150, 320}, {0, 440}, kRed);
  // The first offset counts from the last point and the second from the first end: (0, 440) gives
  // (10, 436), then (0, 440) again. The next call therefore runs from (0, 440) to (5, 431).
  DrawStepLine(screen, 10, -4, -10, 4);
  DrawStepLine(screen, 0, 0, 5, -9);
  EXPECT_EQ(PixelAt(screen, 10, 436), kLightBlue);
  EXPECT_EQ(PixelAt(screen, 0, 440), kLightBlue);
  EXPECT_EQ(PixelAt(screen, 5, 431), kLightBlue);
  EXPECT_EQ(screen.last_point.x, 5);
  EXPECT_EQ(screen.last_point.y, 431);
}

TEST(DrawStepLineTest, AfterGraphicsModeStartsAtTheCentre) {
  Screen screen;
  SetGraphicsMode(screen);
  DrawStepLine(screen, 0, 0, 3, 0);
  EXPECT_EQ(LitPixels(screen), (Pixels{{320, 240}, {321, 240}, {322, 240}, {323, 240}}));
}

}  // namespace
}  // namespace lokatrix
