// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scaling/picture_scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace lokatrix {
namespace {

// Checks how a 640x480 indexed screen is placed in a window of any size, scaled and painted as
// 32-bit pixels. PlacePicture turns a window size and a scaling mode into a rectangle;
// LayOutPicture turns that into one tap per picture column and row; DrawPicture blends palette
// colours through those taps into a caller's buffer. The placement tests compare rectangles with a
// table, while the drawing tests paint patterned screens and recompute the expected pixels
// themselves. Redrawing part of the screen is checked against a full redraw, with WindowBoxOf
// giving the window pixels it may touch.
struct PlacementCase {
  const char* name;
  int window_width;
  int window_height;
  Scaling scaling;
  PicturePlacement expected;
};

// Windows keep whole pixels; full screens fill by whole pixels when these
// fill 90% of the size, else sharp bilinear from the next whole scale up.
const PlacementCase kPlacements[] = {
    {"Window640x480", 640, 480, Scaling::kWhole, {0, 0, 640, 480, true, 1}},
    {"Window1280x960", 1280, 960, Scaling::kWhole, {0, 0, 1280, 960, true, 2}},
    {"Window1279x960", 1279, 960, Scaling::kWhole, {319, 240, 640, 480, true, 1}},
    {"Window1000x700", 1000, 700, Scaling::kWhole, {180, 110, 640, 480, true, 1}},
    {"WindowSmallerThanPicture", 600, 400, Scaling::kWhole, {33, 0, 533, 400, false, 1}},
    {"FullScreen1280x1024", 1280, 1024, Scaling::kFill, {0, 32, 1280, 960, true, 2}},
    {"FullScreen1024x768", 1024, 768, Scaling::kFill, {0, 0, 1024, 768, false, 2}},
    {"FullScreen1920x1080", 1920, 1080, Scaling::kFill, {240, 0, 1440, 1080, false, 3}},
    {"FullScreen1600x900", 1600, 900, Scaling::kFill, {200, 0, 1200, 900, false, 2}},
    {"FullScreen3840x2160", 3840, 2160, Scaling::kFill, {480, 0, 2880, 2160, false, 5}},
    {"FullScreen2560x1440", 2560, 1440, Scaling::kFill, {320, 0, 1920, 1440, true, 3}},
    {"FullScreenPortrait768x1024", 768, 1024, Scaling::kFill, {0, 224, 768, 576, false, 2}},
    // A page's canvas: a phone in portrait (390 CSS pixels at ratio 3), an
    // odd window, and spaces smaller than the picture, which is smoothed
    // down whole rather than cut off.
    {"PhonePortrait1170x877", 1170, 877, Scaling::kFill, {0, 0, 1169, 877, false, 2}},
    {"WholeFillsNinetyPercent1400x1050", 1400, 1050, Scaling::kFill, {60, 45, 1280, 960, true, 2}},
    {"Odd777x555", 777, 555, Scaling::kFill, {18, 0, 740, 555, false, 2}},
    {"BelowOnePixel320x240", 320, 240, Scaling::kFill, {0, 0, 320, 240, false, 1}},
    {"BelowOnePixelTall200x500", 200, 500, Scaling::kFill, {0, 175, 200, 150, false, 1}},
    {"IntegerFullScreen1024x768", 1024, 768, Scaling::kWhole, {192, 144, 640, 480, true, 1}},
    {"IntegerFullScreen1920x1080", 1920, 1080, Scaling::kWhole, {320, 60, 1280, 960, true, 2}},
};

class PlacePictureTest : public testing::TestWithParam<PlacementCase> {};

// Two rows traced: 1400x1050 with kFill takes whole scale 2, since 1280 of 1400 is 91%, and
// centres it at (1400 - 1280) / 2 = 60. 1920x1080 gets only 960 of 1080 lines from scale 2, 89%,
// so it becomes 1440x1080, not whole, with scale 3. Odd margins round down: 1279 - 640 = 639 gives
// left 319.
TEST_P(PlacePictureTest, PlacesAndScalesAsUsersExpect) {
  const PlacementCase& c = GetParam();
  const PicturePlacement got = PlacePicture(c.window_width, c.window_height, c.scaling);
  EXPECT_EQ(got.left, c.expected.left);
  EXPECT_EQ(got.top, c.expected.top);
  EXPECT_EQ(got.width, c.expected.width);
  EXPECT_EQ(got.height, c.expected.height);
  EXPECT_EQ(got.whole, c.expected.whole);
  EXPECT_EQ(got.scale, c.expected.scale);
}

// GoogleTest builds each test's name from the string returned here, so the names in the table must
// be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Sizes, PlacePictureTest, testing::ValuesIn(kPlacements),
                         [](const testing::TestParamInfo<PlacementCase>& param) {
                           return std::string(param.param.name);
                         });

// A screen whose every pixel differs from its neighbours in a way that
// shows which pixel went where.
std::unique_ptr<Screen> PatternScreen(int seed) {
  // Allocated on the heap because a screen holds 307,200 pixels, a lot for a test's stack frame.
  auto screen = std::make_unique<Screen>();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // The product of x / 5 and y / 7 keeps the pattern from being a plain repeat every 16
      // pixels, so a shifted copy shows up. The remainder keeps each value within the 16 palette
      // entries: x = 5, y = 7 and seed 1 give 35 + 21 + 1 + 1 = 58, which is colour 10.
      screen->pixels[static_cast<std::size_t>(y) * kScreenWidth + x] =
          static_cast<Colour>((x * 7 + y * 3 + seed + (x / 5) * (y / 7)) % 16);
    }
  }
  return screen;
}

struct Picture {
  int width;
  int height;
  std::vector<Argb> pixels;

  // Points into the vector without owning it, so the view is good only while this Picture lives
  // and its vector is not reallocated. Rows are packed without padding, which is why the width is
  // passed a second time.
  WindowPixels View() { return {pixels.data(), width, height, width}; }
  Argb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Paints the whole screen into a new buffer that starts opaque black, so the borders around the
// picture have a known colour to compare with.
Picture Drawn(const Screen& screen, const PictureLayout& layout, int width, int height) {
  Picture picture{width, height,
                  std::vector<Argb>(static_cast<std::size_t>(width) * height, 0xFF000000u)};
  DrawPicture(screen, PaletteArgb(), layout, {0, 0, kScreenWidth, kScreenHeight}, picture.View());
  return picture;
}

TEST(DrawPictureTest, WholeScaleMakesEachScreenPixelABlockOfItsColour) {
  const std::unique_ptr<Screen> screen = PatternScreen(1);
  const PictureLayout layout = LayOutPicture(PlacePicture(2000, 1500, Scaling::kWhole));
  // 2000 / 640 and 1500 / 480 are both 3.125, so the scale is 3 and the 1920x1440 picture leaves
  // borders of 40 and 30 pixels to check.
  ASSERT_EQ(layout.placement.scale, 3);
  const Picture picture = Drawn(*screen, layout, 2000, 1500);
  const std::array<Argb, 16> palette = PaletteArgb();
  const PicturePlacement& at = layout.placement;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int sx = (x - at.left) / at.scale;
      const int sy = (y - at.top) / at.scale;
      // The comparison with the left and top edges cannot be dropped: integer division rounds
      // towards zero, so at x = 39 with left 40 the result is -1 / 3 = 0, which would pass for
      // screen column 0. The palette lookup below runs only when this holds.
      const bool inside = x >= at.left && y >= at.top && sx < kScreenWidth && sy < kScreenHeight;
      const Argb expected = inside ? palette[PixelAt(*screen, sx, sy)] : 0xFF000000u;
      ASSERT_EQ(picture.At(x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
}

// Sharp bilinear: a window pixel blends at most two neighbouring screen
// pixels on each axis, and every screen pixel gets the same share of the
// window, within a pixel: none is doubled or dropped.
TEST(DrawPictureTest, SharpBilinearGivesEveryScreenPixelItsShare) {
  // Each of these 4:3 sizes misses the 90% that would give a whole scale; 2880, for one, gets 2560
  // from scale 4, or 89%.
  for (const int width : {1024, 1440, 1200, 2880, 1000}) {
    const int height = width * 3 / 4;
    const PictureLayout layout = LayOutPicture(PlacePicture(width, height, Scaling::kFill));
    ASSERT_FALSE(layout.placement.whole) << width;
    for (const std::vector<Tap>* taps : {&layout.columns, &layout.rows}) {
      // Compares addresses, not contents, to tell which axis is being walked.
      const int sources = taps == &layout.columns ? kScreenWidth : kScreenHeight;
      std::vector<double> share(static_cast<std::size_t>(sources), 0.0);
      int previous = 0;
      for (const Tap& tap : *taps) {
        ASSERT_LE(tap.weight, 256);
        // Equal sources are allowed, since an enlarged screen pixel feeds several window pixels in
        // a row.
        ASSERT_GE(tap.source, previous) << "taps go back at " << width;
        previous = tap.source;
        // A tap splits 256 parts between its source and the next screen pixel: weight 64 gives the
        // source 0.75 of a window pixel and its neighbour 0.25.
        share[tap.source] += (256 - tap.weight) / 256.0;
        if (tap.weight > 0) {
          // Must come before the line below, which would otherwise write past the end of share.
          // The last screen pixel has no neighbour, so its taps need weight 0.
          ASSERT_LT(tap.source + 1, sources);
          share[tap.source + 1u] += tap.weight / 256.0;
        }
      }
      // At width 1000 this is 1000 / 640 = 1.5625, the smallest of the sizes tried. It stays above
      // the tolerance of 1.0, so a dropped pixel, with a share of 0, still fails.
      const double fair = static_cast<double>(taps->size()) / sources;
      for (int source = 0; source < sources; ++source) {
        EXPECT_NEAR(share[static_cast<std::size_t>(source)], fair, 1.0)
            << "screen pixel " << source << " at " << width;
      }
    }
  }
}

TEST(DrawPictureTest, SharpBilinearPixelsAreTheirScreenPixelsOrBetween) {
  const std::unique_ptr<Screen> screen = PatternScreen(2);
  const PictureLayout layout = LayOutPicture(PlacePicture(1920, 1080, Scaling::kFill));
  const Picture picture = Drawn(*screen, layout, 1920, 1080);
  const std::array<Argb, 16> palette = PaletteArgb();
  const PicturePlacement& at = layout.placement;
  for (int y = 0; y < at.height; ++y) {
    const Tap row = layout.rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < at.width; ++x) {
      const Tap column = layout.columns[static_cast<std::size_t>(x)];
      // Taps are counted from the picture's own corner, so the placement is added to reach the
      // window pixel.
      const Argb got = picture.At(at.left + x, at.top + y);
      const Argb first = palette[PixelAt(*screen, column.source, row.source)];
      if (column.weight == 0 && row.weight == 0) {
        ASSERT_EQ(got, first) << "at (" << x << ", " << y << ")";
        continue;
      }
      // A neighbour counts only when its weight is above 0. Otherwise the source stands in for it,
      // which keeps the lookup inside the screen at the last column and row.
      const int next_x = column.weight > 0 ? column.source + 1 : column.source;
      const int next_y = row.weight > 0 ? row.source + 1 : row.source;
      // Blue, green and red are checked one by one, because a blend lies between its corners in
      // each channel but not as a packed number. The top byte is not compared.
      for (int shift = 0; shift < 24; shift += 8) {
        int low = 255;
        int high = 0;
        for (const Argb corner : {first, palette[PixelAt(*screen, next_x, row.source)],
                                  palette[PixelAt(*screen, column.source, next_y)],
                                  palette[PixelAt(*screen, next_x, next_y)]}) {
          low = std::min(low, static_cast<int>((corner >> shift) & 0xFF));
          high = std::max(high, static_cast<int>((corner >> shift) & 0xFF));
        }
        const int channel = static_cast<int>((got >> shift) & 0xFF);
        ASSERT_GE(channel, low) << "at (" << x << ", " << y << ")";
        ASSERT_LE(channel, high) << "at (" << x << ", " << y << ")";
      }
    }
  }
  // Outside the picture the screen stays black.
  EXPECT_EQ(picture.At(at.left - 1, 500), 0xFF000000u);
  // With the picture at 240 and 1440 wide, these two checks read columns 239 and 1680, the border
  // pixels that touch it.
  EXPECT_EQ(picture.At(at.left + at.width, 500), 0xFF000000u);
}

struct ChangeCase {
  const char* name;
  int window_width;
  int window_height;
  Scaling scaling;
  PixelBox changed;
};

// Boxes are left, top, right, bottom, with right and bottom excluded: {80, 32, 88, 48} is 8 pixels
// wide and 16 high. The others reach the screen's edges or are a single pixel thick, where
// blending with neighbours matters most.
const ChangeCase kChanges[] = {
    {"WholeCell", 1280, 960, Scaling::kWhole, {80, 32, 88, 48}},
    {"WholeCorner", 1920, 1440, Scaling::kWhole, {632, 464, 640, 480}},
    {"SharpCell", 1024, 768, Scaling::kFill, {80, 32, 88, 48}},
    {"SharpEdges", 1920, 1080, Scaling::kFill, {0, 0, 1, 480}},
    {"SharpCorner", 1600, 900, Scaling::kFill, {601, 401, 640, 480}},
    {"SharpLine", 3840, 2160, Scaling::kFill, {13, 200, 500, 201}},
};

class ChangedBoxTest : public testing::TestWithParam<ChangeCase> {};

// Drawing only the changed box over the old picture gives exactly the new
// picture drawn whole, and touches nothing outside the box's window pixels.
TEST_P(ChangedBoxTest, DrawingTheChangedBoxEqualsDrawingEverything) {
  const ChangeCase& c = GetParam();
  const PictureLayout layout =
      LayOutPicture(PlacePicture(c.window_width, c.window_height, c.scaling));
  const std::unique_ptr<Screen> before = PatternScreen(3);
  std::unique_ptr<Screen> after = std::make_unique<Screen>(*before);
  for (int y = c.changed.top; y < c.changed.bottom; ++y) {
    for (int x = c.changed.left; x < c.changed.right; ++x) {
      Colour& pixel = after->pixels[static_cast<std::size_t>(y) * kScreenWidth + x];
      // Adding 5 modulo 16 never gives the same number back (14 becomes 3), so every pixel in the
      // box gets a new colour number.
      pixel = static_cast<Colour>((pixel + 5) % 16);
    }
  }
  Picture updated = Drawn(*before, layout, c.window_width, c.window_height);
  // Copied before the partial draw, which paints over updated in place.
  const Picture old = updated;
  // Under sharp bilinear a window pixel at the box's edge can mix a changed screen pixel with an
  // unchanged one, so the result is right only if screen pixels just outside the box are read as
  // well.
  DrawPicture(*after, PaletteArgb(), layout, c.changed, updated.View());
  const Picture expected = Drawn(*after, layout, c.window_width, c.window_height);
  const PixelBox box = WindowBoxOf(layout, c.changed);
  for (int y = 0; y < c.window_height; ++y) {
    for (int x = 0; x < c.window_width; ++x) {
      const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
      // Together the two checks prove the box large enough: every pixel matches the full redraw,
      // and those outside the box kept their old value, so no needed change lies beyond it.
      ASSERT_EQ(updated.At(x, y), expected.At(x, y)) << "at (" << x << ", " << y << ")";
      if (!inside) {
        ASSERT_EQ(updated.At(x, y), old.At(x, y))
            << "outside the box at (" << x << ", " << y << ")";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, ChangedBoxTest, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ChangeCase>& param) {
                           return std::string(param.param.name);
                         });

// A canvas's pixels are the window's with red and blue swapped, blends
// included.
TEST(DrawPictureTest, CanvasByteOrderIsTheWindowsWithRedAndBlueSwapped) {
  const std::unique_ptr<Screen> screen = PatternScreen(2);
  // 1169 enlarges the screen and 320 shrinks it, so both kinds of blend are compared.
  for (const int width : {1169, 320}) {
    const PictureLayout layout = LayOutPicture(PlacePicture(width, width * 3 / 4, Scaling::kFill));
    const Picture argb = Drawn(*screen, layout, width, width * 3 / 4);
    // Opaque black reads the same with red and blue swapped, so the borders match too.
    Picture rgba{argb.width, argb.height, std::vector<Argb>(argb.pixels.size(), 0xFF000000u)};
    DrawPicture(*screen, PaletteRgbaBytes(), layout, {0, 0, kScreenWidth, kScreenHeight},
                rgba.View());
    for (std::size_t i = 0; i < argb.pixels.size(); ++i) {
      const Argb a = argb.pixels[i];
      // The mask keeps alpha and green in place while red and blue trade bytes: 0xFF112233 becomes
      // 0xFF332211.
      const Argb swapped = (a & 0xFF00FF00u) | (a >> 16 & 0xFFu) | (a & 0xFFu) << 16;
      ASSERT_EQ(rgba.pixels[i], swapped) << "pixel " << i << " at width " << width;
    }
  }
}

TEST(WindowBoxOfTest, AnEmptyBoxNeedsNothing) {
  const PictureLayout layout = LayOutPicture(PlacePicture(1024, 768, Scaling::kFill));
  EXPECT_TRUE(IsEmpty(WindowBoxOf(layout, {})));
  // No width but ten rows: the result must stay empty even though window pixels around column 10
  // may blend across it.
  EXPECT_TRUE(IsEmpty(WindowBoxOf(layout, {10, 10, 10, 20})));
}

}  // namespace
}  // namespace lokatrix
