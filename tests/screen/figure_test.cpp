// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/figure.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/figure_pixels.h"
#include "tests/support/screen_cells.h"

namespace lokatrix {
namespace {

// The figure as the cycle draws it: on a cleared screen in graphics mode.
class FigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGraphicsMode(screen);
    DrawFigure(screen, FixedFigureGeometry());
  }
  Screen screen;
};

TEST_F(FigureTest, GeometryHasTheBoxAndItsOrigin) {
  const FigureGeometry figure = FixedFigureGeometry();
  const ScreenPoint o = OriginOf(figure);
  EXPECT_EQ(o.x, 150.0f);
  EXPECT_EQ(o.y, 320.0f);
  EXPECT_EQ(figure.a.x + figure.width, 330.0f);  // the front face's far corner
  EXPECT_EQ(figure.a.y + figure.height, 400.0f);
  EXPECT_EQ(figure.p.x, 200.0f);
  EXPECT_EQ(figure.p.y, 300.0f);
}

struct ColouredPixel {
  int x;
  int y;
  Colour colour;
};

TEST_F(FigureTest, AxisTipsArrowheadsAndBoxCorners) {
  const ColouredPixel expected[] = {
      // The tips of the X, Z and Y axes and the far ends of their arrowheads.
      {0, 440, kLightBlue},
      {10, 436, kLightBlue},
      {5, 431, kLightBlue},
      {150, 0, kLightBlue},
      {146, 10, kLightBlue},
      {154, 10, kLightBlue},
      {480, 320, kLightBlue},
      {470, 316, kLightBlue},
      {470, 324, kLightBlue},
      // Box corners; those the axes pass through are light blue.
      {330, 150, kDarkGrey},
      {50, 150, kDarkGrey},
      {330, 400, kDarkGrey},
      {430, 70, kDarkGrey},
      {150, 70, kLightBlue},
      {150, 320, kLightBlue},
      {430, 320, kLightBlue},
      // The X axis runs along the edge from O to the front-bottom-left corner.
      {50, 400, kLightBlue},
      {100, 360, kLightBlue},
      // Where the Z axis crosses the front face's top edge, the axis was drawn last.
      {150, 150, kLightBlue},
      // Inside the box and beyond the tips nothing is drawn.
      {240, 250, kBlack},
      {140, 5, kBlack},
      {481, 320, kBlack},
      {0, 441, kBlack},
  };
  for (const ColouredPixel& pixel : expected) {
    EXPECT_EQ(PixelAt(screen, pixel.x, pixel.y), pixel.colour) << pixel.x << "," << pixel.y;
  }
}

struct Edge {
  ScreenPoint from;
  ScreenPoint to;
};

// The X, Z and Y axes run from O along the box's three edges there, so they
// cover those edges.
std::vector<Pixel> AxisPixels() {
  std::vector<Pixel> pixels;
  for (const ScreenPoint tip : {ScreenPoint{0, 440}, ScreenPoint{150, 0}, ScreenPoint{480, 320}}) {
    const std::vector<Pixel> axis = PixelsOfLine({150, 320}, tip);
    pixels.insert(pixels.end(), axis.begin(), axis.end());
  }
  return pixels;
}

// The edges that meet at O lie under the axes, drawn later; every other
// edge is dark grey, but for at most its two end pixels where an axis passes.
TEST_F(FigureTest, BoxEdgesAreDarkGreyWhereNoAxisCoversThem) {
  const Edge edges[] = {
      {{50, 150}, {330, 150}},  // the front face
      {{330, 150}, {330, 400}}, {{330, 400}, {50, 400}},
      {{50, 400}, {50, 150}},   {{150, 70}, {430, 70}},  // the back face's top and right edges
      {{430, 70}, {430, 320}},  {{50, 150}, {150, 70}},  // A-C
      {{430, 70}, {330, 150}},                           // B to the front-top-right corner
      {{330, 400}, {430, 320}},
  };
  const std::vector<Pixel> axes = AxisPixels();
  for (const Edge& edge : edges) {
    int covered = 0;
    for (const Pixel pixel : PixelsOfLine(edge.from, edge.to)) {
      if (Contains(axes, pixel)) {
        ++covered;
        continue;
      }
      ASSERT_EQ(PixelAt(screen, pixel.x, pixel.y), kDarkGrey) << pixel.x << "," << pixel.y;
    }
    EXPECT_LE(covered, 2) << edge.from.x << "," << edge.from.y;
  }
}

TEST_F(FigureTest, AxesAndTheirArrowheadsAreLightBlue) {
  const Edge strokes[] = {
      {{150, 320}, {0, 440}},   {{10, 436}, {0, 440}},    {{0, 440}, {5, 431}},      // X
      {{150, 320}, {150, 0}},   {{150, 0}, {146, 10}},    {{154, 10}, {150, 0}},     // Z
      {{150, 320}, {480, 320}}, {{480, 320}, {470, 316}}, {{470, 324}, {480, 320}},  // Y
  };
  for (const Edge& stroke : strokes) {
    for (const Pixel pixel : PixelsOfLine(stroke.from, stroke.to)) {
      // No letter's cell and no later line covers an axis.
      ASSERT_EQ(PixelAt(screen, pixel.x, pixel.y), kLightBlue) << pixel.x << "," << pixel.y;
    }
  }
}

struct Letter {
  int row;
  int column;
  char letter;
  Colour colour;
};

TEST_F(FigureTest, AxisLettersLightBluePointLettersLightGrey) {
  const Letter letters[] = {
      {27, 1, 'X', kLightBlue},  {1, 21, 'Z', kLightBlue}, {20, 60, 'Y', kLightBlue},
      {9, 6, 'A', kLightGrey},   {4, 54, 'B', kLightGrey}, {4, 18, 'C', kLightGrey},
      {20, 18, 'O', kLightGrey},
  };
  int printed = 0;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      if (CharacterAt(screen, row, column) != kNeverPrinted) ++printed;
    }
  }
  EXPECT_EQ(printed, 7);
  for (const Letter& letter : letters) {
    EXPECT_EQ(CharacterAt(screen, letter.row, letter.column), letter.letter);
    EXPECT_EQ(InkOf(screen, letter.row, letter.column), letter.colour) << letter.letter;
  }
  EXPECT_EQ(screen.colour, kLightGrey);  // left in force for what follows
}

TEST_F(FigureTest, ArrowheadsAreDrawnOverTheAxisLetters) {
  // (5, 431) lies in the cell of "X" and (475, 318) in that of "Y": printed
  // later, the letters would have blanked them.
  EXPECT_EQ(PixelAt(screen, 5, 431), kLightBlue);
  EXPECT_EQ(PixelAt(screen, 475, 318), kLightBlue);
}

TEST_F(FigureTest, RedrawFrontFaceRestoresItOverOtherLines) {
  DrawLine(screen, {150, 70}, {150, 320}, kYellow);
  DrawLine(screen, {0, 275}, {400, 275}, kRed);
  RedrawFrontFace(screen, FixedFigureGeometry());
  EXPECT_EQ(PixelAt(screen, 150, 150), kDarkGrey);
  EXPECT_EQ(PixelAt(screen, 50, 275), kDarkGrey);
  EXPECT_EQ(PixelAt(screen, 330, 275), kDarkGrey);
  EXPECT_EQ(PixelAt(screen, 150, 200), kYellow);
  EXPECT_EQ(PixelAt(screen, 49, 275), kRed);
  EXPECT_EQ(PixelAt(screen, 331, 275), kRed);
}

TEST_F(FigureTest, DrawingAgainAfterClearingGivesTheSamePicture) {
  const Screen first = screen;
  DrawLine(screen, {0, 0}, {639, 479}, kRed);
  SetColour(screen, kYellow);
  ClearScreen(screen);
  DrawFigure(screen, FixedFigureGeometry());
  EXPECT_EQ(screen.pixels, first.pixels);
  EXPECT_EQ(screen.characters, first.characters);
}

}  // namespace
}  // namespace lokatrix
