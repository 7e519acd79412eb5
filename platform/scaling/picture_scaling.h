// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screen/palette.h"
#include "screen/screen.h"

// How the 640x480 picture is laid into a window or a page's canvas of any
// size, and the drawing of it there, in device pixels. In a window each screen pixel becomes a
// square block of whole window pixels, centred on black. In full screen the picture fills the
// screen as far as its 4:3 shape allows: by whole pixels when that fills at
// least 90% of the screen, otherwise "sharp bilinear": scaled up by whole
// pixels to the next multiple above the size wanted, then smoothly down to
// it, so that only the edges between screen pixels are blended and no
// pixel comes out wider than its neighbours.

namespace lokatrix {

// 0xAARRGGBB, as SDL's ARGB8888.
using Argb = std::uint32_t;

// The palette's colours as Argb, opaque.
std::array<Argb, 16> PaletteArgb();

// A palette's colours (the screen's, or the print palette) as pixels whose
// bytes lie in memory as red, green, blue and alpha on a little-endian
// machine, as a canvas's ImageData holds them. DrawPicture treats the three
// colour bytes alike, so it draws these as it draws Argb.
std::array<Argb, 16> PaletteRgbaBytes(const std::array<Rgb, 16>& palette = kPalette);

enum class Scaling {
  // Whole pixels only: the largest whole scale that fits, at least 1.
  kWhole,
  // Whole pixels when they fill 90% of the size, else sharp bilinear.
  kFill,
};

// Where the picture lies in the window, in window pixels, and how it is
// scaled there.
struct PicturePlacement {
  int left = 0;
  int top = 0;
  int width = kScreenWidth;
  int height = kScreenHeight;
  // Each screen pixel is a scale x scale block; otherwise the picture is
  // sharp bilinear.
  bool whole = true;
  // The whole scale, or the whole scale of the step up before smoothing.
  int scale = 1;
};

PicturePlacement PlacePicture(int window_width, int window_height, Scaling scaling);

// One window column (or row) of a sharp bilinear picture: the screen column
// it takes its colour from, and how much of the next one is blended in, in
// 256ths.
struct Tap {
  std::uint16_t source = 0;
  std::uint16_t weight = 0;
};

// A placement with what drawing into it needs, worked out once per window
// size.
struct PictureLayout {
  PicturePlacement placement;
  // For a sharp bilinear picture: one tap per window column and row of the
  // picture.
  std::vector<Tap> columns;
  std::vector<Tap> rows;
};

PictureLayout LayOutPicture(const PicturePlacement& placement);

// The window pixels, relative to the window, that show the screen pixels in
// box; empty when the box is.
PixelBox WindowBoxOf(const PictureLayout& layout, PixelBox box);

// A window picture to draw into: Argb pixels row by row, pitch pixels apart.
struct WindowPixels {
  Argb* pixels;
  int width;
  int height;
  int pitch;
};

// Draws what the screen shows in box into the window pixels, which are the
// size the layout was made for: exactly the window pixels of
// WindowBoxOf(layout, box), nothing around them.
void DrawPicture(const Screen& screen, const std::array<Argb, 16>& palette,
                 const PictureLayout& layout, PixelBox box, const WindowPixels& window);

}  // namespace lokatrix
