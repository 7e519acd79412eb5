// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/picture_changes.h"

#include <gtest/gtest.h>

#include <memory>

namespace lokatrix {
namespace {

// Draws single pixels into a screen and checks which boxes DifferingBoxes finds between it and the
// picture already shown. Only pixels inside the given box are compared, and CopyShown then brings
// the shown picture up to date.
void Set(Screen& screen, int x, int y, Colour colour) {
  screen.pixels[static_cast<std::size_t>(y) * kScreenWidth + x] = colour;
}

// Newly made, the two pictures are equal, so only pixels put in by Set differ.
struct Pictures {
  std::unique_ptr<ShownPicture> shown = std::make_unique<ShownPicture>();
  std::unique_ptr<Screen> screen = std::make_unique<Screen>();
};

TEST(DifferingBoxesTest, NarrowsTheChangedBoxToEachTextRowsDifferences) {
  Pictures p;
  // One pixel in the figure and one in the panel on the same text row, and
  // one far below.
  Set(*p.screen, 10, 40, kYellow);
  Set(*p.screen, 600, 44, kWhite);
  Set(*p.screen, 300, 300, kRed);
  const std::vector<PixelBox> boxes = DifferingBoxes(*p.shown, *p.screen, {0, 0, 640, 480});
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].left, 10);
  EXPECT_EQ(boxes[0].top, 40);
  EXPECT_EQ(boxes[0].right, 601);
  EXPECT_EQ(boxes[0].bottom, 45);
  EXPECT_EQ(boxes[1].left, 300);
  EXPECT_EQ(boxes[1].top, 300);
  EXPECT_EQ(boxes[1].right, 301);
  EXPECT_EQ(boxes[1].bottom, 301);
}

TEST(DifferingBoxesTest, SeesOnlyInsideTheChangedBoxAndNothingWhenEqual) {
  Pictures p;
  Set(*p.screen, 5, 5, kWhite);
  // The box starts at column 6, just past the changed pixel at 5.
  EXPECT_TRUE(DifferingBoxes(*p.shown, *p.screen, {6, 0, 640, 480}).empty());
  EXPECT_TRUE(DifferingBoxes(*p.shown, *p.screen, {}).empty());
  CopyShown(*p.screen, {0, 0, 8, 8}, *p.shown);
  EXPECT_TRUE(DifferingBoxes(*p.shown, *p.screen, {0, 0, 640, 480}).empty());
}

}  // namespace
}  // namespace lokatrix
