// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/icon_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "screen/figure.h"
#include "screen/palette.h"

namespace lokatrix {
namespace {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool HasColour(const IconPixel& pixel, Colour colour) {
  const Rgb rgb = kPalette[colour];
  return pixel.alpha == 255 && pixel.red == rgb.red && pixel.green == rgb.green &&
         pixel.blue == rgb.blue;
}

bool IsPaletteColour(const IconPixel& pixel) {
  for (Colour colour = 0; colour < 16; ++colour) {
    if (HasColour(pixel, colour)) return true;
  }
  return false;
}

// The icon pixel where the icon shows a point of the screen.
IconPixel IconPixelAt(const std::vector<IconPixel>& icon, int size, ScreenPoint point) {
  const ScreenPoint on_icon = OnIcon(IconFrameFor(size), point);
  const int x = static_cast<int>(std::nearbyint(on_icon.x));
  const int y = static_cast<int>(std::nearbyint(on_icon.y));
  return icon.at(static_cast<std::size_t>(y) * size + x);
}

class IconPictureTest : public testing::TestWithParam<int> {};

TEST_P(IconPictureTest, EveryPixelIsAScreenColourOrTransparent) {
  const int size = GetParam();
  const std::vector<IconPixel> icon = DrawIcon(size);
  ASSERT_EQ(icon.size(), static_cast<std::size_t>(size) * size);
  for (std::size_t i = 0; i < icon.size(); ++i) {
    const IconPixel pixel = icon[i];
    ASSERT_TRUE(pixel.alpha == 0 || IsPaletteColour(pixel))
        << "pixel " << i % size << "," << i / size;
  }
  // The rounded square leaves the corners transparent and is black inside.
  EXPECT_EQ(icon.front().alpha, 0);
  EXPECT_EQ(icon.back().alpha, 0);
  EXPECT_TRUE(HasColour(icon[static_cast<std::size_t>(size) * (size / 16) + size / 2], kBlack));
}

// The points of the figure a viewer picks out: the axis tips, the corners of
// the box that no other line crosses, and P with its distances.
TEST_P(IconPictureTest, ShowsTheFigureInItsColours) {
  const int size = GetParam();
  const std::vector<IconPixel> icon = DrawIcon(size);
  struct Mark {
    const char* what;
    ScreenPoint point;
    Colour colour;
  };
  const Mark marks[] = {
      {"X axis tip", {0, 440}, kLightBlue},
      {"Z axis tip", {150, 0}, kLightBlue},
      {"Y axis tip", {480, 320}, kLightBlue},
      {"front face, bottom right", {330, 400}, kDarkGrey},
      {"front face, bottom edge", {240, 400}, kDarkGrey},
      {"back face, right edge", {430, 200}, kDarkGrey},
      {"P", {200, 300}, kWhite},
  };
  for (const Mark& mark : marks) {
    EXPECT_TRUE(HasColour(IconPixelAt(icon, size, mark.point), mark.colour)) << mark.what;
  }
  // P's distance to B leaves P to the upper right, clear of the dot.
  if (size >= 32) {
    EXPECT_TRUE(HasColour(IconPixelAt(icon, size, {315, 185}), kRed)) << "PB";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconPictureTest, testing::ValuesIn(kIconSizes),
                         [](const testing::TestParamInfo<int>& size) {
                           return "Size" + std::to_string(size.param);
                         });

// Every line of the box and the axes starts on a pixel of its colour in the
// program's own figure (or of an axis drawn over it), and runs along it for the figure's arrowhead
// length at least: the icon is that figure, not another picture.
TEST(IconLines, FollowTheProgramsFigure) {
  Screen screen;
  DrawFigure(screen, FixedFigureGeometry());
  auto near_colour = [&](ScreenPoint point, Colour colour) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = static_cast<int>(std::nearbyint(point.x)) + dx;
        const int y = static_cast<int>(std::nearbyint(point.y)) + dy;
        if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) continue;
        // Where an axis runs along the box, the axis is drawn over it.
        const Colour shown = PixelAt(screen, x, y);
        if (shown == colour || (colour == kDarkGrey && shown == kLightBlue)) return true;
      }
    }
    return false;
  };
  int checked = 0;
  for (const IconLine& line : IconLines(FixedFigureGeometry())) {
    if (line.colour != kDarkGrey && line.colour != kLightBlue) continue;
    const float length = std::hypot(line.to.x - line.from.x, line.to.y - line.from.y);
    // An arrowhead stroke is three times the figure's: its first third.
    const float along = length > 40 ? length : length / 3;
    const ScreenPoint end = {line.from.x + (line.to.x - line.from.x) * along / length,
                             line.from.y + (line.to.y - line.from.y) * along / length};
    const ScreenPoint middle = {(line.from.x + end.x) / 2, (line.from.y + end.y) / 2};
    EXPECT_TRUE(near_colour(line.from, line.colour)) << line.from.x << "," << line.from.y;
    EXPECT_TRUE(near_colour(middle, line.colour)) << middle.x << "," << middle.y;
    EXPECT_TRUE(near_colour(end, line.colour)) << end.x << "," << end.y;
    ++checked;
  }
  // Two faces of four sides, four edges, three axes with two strokes each
  // and the front face again.
  EXPECT_EQ(checked, 8 + 4 + 9 + 4);
}

TEST(IconSvg, DrawsEveryLineOnTheRoundedSquare) {
  const std::string svg = IconSvg();
  EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
  std::size_t lines = 0;
  for (std::size_t at = svg.find("<line "); at != std::string::npos;
       at = svg.find("<line ", at + 1))
    ++lines;
  // Every stroke but the dot for P, which is a square.
  EXPECT_EQ(lines, IconLines(FixedFigureGeometry()).size() - 1);
  EXPECT_NE(svg.find("fill=\"#ffffff\""), std::string::npos);
  EXPECT_NE(svg.find("stroke=\"#5555ff\""), std::string::npos);
}

}  // namespace
}  // namespace lokatrix
