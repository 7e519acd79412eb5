// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screen/palette.h"
#include "spatial_view/view_drawing.h"

// The view's lines and labels drawn, anti-aliased, into a picture of device
// pixels: four bytes a pixel, red, green, blue and alpha (always 255), row by
// row, as a canvas's ImageData holds them.

namespace lokatrix {

struct ViewPixels {
  std::uint8_t* rgba;
  int width;
  int height;
};

// Fills the picture with the background, then draws every line and label in
// the palette's colours.
void RasteriseView(const ViewDrawing& drawing, const std::array<Rgb, 16>& palette, Rgb background,
                   ViewPixels picture);

// The same into a new buffer of the drawing's size.
std::vector<std::uint8_t> RasterisedView(const ViewDrawing& drawing,
                                         const std::array<Rgb, 16>& palette = kPalette,
                                         Rgb background = kPalette[0]);

}  // namespace lokatrix
