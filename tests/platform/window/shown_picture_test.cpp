// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/shown_picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <random>
#include <vector>

namespace lokatrix {

// Found by the comparisons and messages of the tests below.
bool operator==(PixelBox a, PixelBox b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void PrintTo(PixelBox box, std::ostream* out) {
  *out << "(" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom << ")";
}

namespace {

void Set(Screen& screen, int x, int y, Colour colour) {
  screen.pixels[static_cast<std::size_t>(y) * kScreenWidth + x] = colour;
}

struct Pictures {
  std::unique_ptr<ShownPicture> shown = std::make_unique<ShownPicture>();
  std::unique_ptr<Screen> screen = std::make_unique<Screen>();
};

TEST(DifferingBoxesTest, NarrowsTheChangedBoxToEachGroupOfDifferences) {
  Pictures p;
  // A pixel in the figure and two in the panel on one text row, and one far
  // below.
  Set(*p.screen, 10, 40, kYellow);
  Set(*p.screen, 600, 44, kWhite);
  Set(*p.screen, 603, 41, kWhite);
  Set(*p.screen, 300, 300, kRed);
  const std::vector<PixelBox> expected{{10, 40, 11, 41}, {600, 41, 604, 45}, {300, 300, 301, 301}};
  EXPECT_EQ(DifferingBoxes(*p.shown, *p.screen, {0, 0, 640, 480}), expected);
}

TEST(DifferingBoxesTest, PartsDifferencesOnlyByFourEqualSpansOfEightColumns) {
  Pictures p;
  Set(*p.screen, 100, 16, kWhite);  // span 96-103
  Set(*p.screen, 135, 31, kWhite);  // span 128-135: three equal spans between
  Set(*p.screen, 200, 20, kWhite);  // span 200-207
  Set(*p.screen, 240, 20, kWhite);  // span 240-247: four equal spans between
  const std::vector<PixelBox> expected{{100, 16, 136, 32}, {200, 20, 201, 21}, {240, 20, 241, 21}};
  EXPECT_EQ(DifferingBoxes(*p.shown, *p.screen, {0, 0, 640, 480}), expected);
}

TEST(DifferingBoxesTest, CountsSpansFromTheChangedBoxsLeftEdge) {
  Pictures p;
  Set(*p.screen, 200, 20, kWhite);
  Set(*p.screen, 239, 20, kWhite);
  // From 0: spans 200-207 and 232-239, three equal spans between.
  const std::vector<PixelBox> one{{200, 20, 240, 21}};
  EXPECT_EQ(DifferingBoxes(*p.shown, *p.screen, {0, 0, 640, 480}), one);
  // From 193: spans 193-200 and 233-240, four between; the last span of
  // the box, 241-242, is narrower.
  const std::vector<PixelBox> two{{200, 20, 201, 21}, {239, 20, 240, 21}};
  EXPECT_EQ(DifferingBoxes(*p.shown, *p.screen, {193, 0, 243, 480}), two);
}

TEST(DifferingBoxesTest, SeesOnlyInsideTheChangedBoxAndNothingWhenEqual) {
  Pictures p;
  Set(*p.screen, 5, 5, kWhite);
  EXPECT_TRUE(DifferingBoxes(*p.shown, *p.screen, {6, 0, 640, 480}).empty());
  EXPECT_TRUE(DifferingBoxes(*p.shown, *p.screen, {}).empty());
  CopyShown(*p.screen, {0, 0, 8, 8}, *p.shown);
  EXPECT_TRUE(DifferingBoxes(*p.shown, *p.screen, {0, 0, 640, 480}).empty());
}

// Random scattered changes inside random changed boxes, of any alignment:
// copying only the boxes into shown must leave nothing that differs inside
// the changed box, each box must lie in one text row and be tight, and no
// two boxes may overlap.
TEST(DifferingBoxesTest, BoxesCoverEveryDifferenceTightlyWithoutOverlap) {
  std::mt19937 random(20261223);
  for (int round = 0; round < 200; ++round) {
    Pictures p;
    std::uniform_int_distribution<int> x_of(0, kScreenWidth - 1);
    std::uniform_int_distribution<int> y_of(0, kScreenHeight - 1);
    const int left = x_of(random) / 2;
    const int top = y_of(random) / 2;
    const PixelBox changed{left, top, left + 1 + x_of(random) / 2, top + 1 + y_of(random) / 2};
    const int count = std::uniform_int_distribution<int>(1, 60)(random);
    for (int i = 0; i < count; ++i) Set(*p.screen, x_of(random), y_of(random), kWhite);
    const std::vector<PixelBox> boxes = DifferingBoxes(*p.shown, *p.screen, changed);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const PixelBox box = boxes[i];
      SCOPED_TRACE(testing::PrintToString(box));
      EXPECT_EQ(box.top / kCellHeight, (box.bottom - 1) / kCellHeight);
      EXPECT_TRUE(box.left >= changed.left && box.right <= changed.right &&
                  box.top >= changed.top && box.bottom <= changed.bottom);
      EXPECT_FALSE(
          DifferingBoxes(*p.shown, *p.screen, {box.left, box.top, box.left + 1, box.bottom})
              .empty());
      EXPECT_FALSE(
          DifferingBoxes(*p.shown, *p.screen, {box.right - 1, box.top, box.right, box.bottom})
              .empty());
      EXPECT_FALSE(
          DifferingBoxes(*p.shown, *p.screen, {box.left, box.top, box.right, box.top + 1}).empty());
      EXPECT_FALSE(
          DifferingBoxes(*p.shown, *p.screen, {box.left, box.bottom - 1, box.right, box.bottom})
              .empty());
      for (std::size_t j = 0; j < i; ++j) {
        const PixelBox other = boxes[j];
        EXPECT_TRUE(box.left >= other.right || other.left >= box.right || box.top >= other.bottom ||
                    other.top >= box.bottom);
      }
    }
    for (const PixelBox& box : boxes) CopyShown(*p.screen, box, *p.shown);
    EXPECT_TRUE(DifferingBoxes(*p.shown, *p.screen, changed).empty()) << "round " << round;
  }
}

}  // namespace
}  // namespace lokatrix
