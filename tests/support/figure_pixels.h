// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <vector>

#include "screen/figure.h"
#include "screen/screen.h"
#include "tests/support/lit_pixels.h"

// The pixels that make up a line or the figure's front face, found by
// drawing it alone on a blank screen.

namespace lokatrix {

inline std::vector<Pixel> PixelsOfLine(ScreenPoint p, ScreenPoint q) {
  Screen blank;
  DrawLine(blank, p, q, kWhite);
  return LitPixels(blank);
}

inline std::vector<Pixel> PixelsOfFrontFace() {
  Screen blank;
  RedrawFrontFace(blank, FixedFigureGeometry());
  return LitPixels(blank);
}

inline bool Contains(const std::vector<Pixel>& pixels, Pixel pixel) {
  return std::find(pixels.begin(), pixels.end(), pixel) != pixels.end();
}

}  // namespace lokatrix
