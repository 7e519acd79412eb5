// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/figure.h"
#include "screen/screen.h"

// The program's icon: its figure as the screen shows it after a calculation
// (the dark grey box, the light blue axes and the three red distances from
// P) on a black rounded square, in the screen's own colours. The window sets
// it as its icon and the build draws the icon theme's pictures from it.

namespace lokatrix {

// One stroke of the icon, in the screen's pixel coordinates.
struct IconLine {
  ScreenPoint from;
  ScreenPoint to;
  Colour colour;
};

// The figure's box, axes and distances from P, in the order they are drawn;
// an arrowhead's strokes follow their axis.
std::vector<IconLine> IconLines(const FigureGeometry& figure);

// Where the icon puts a point of the screen on a square of `size` pixels,
// with the icon's margin around the figure.
struct IconFrame {
  float scale;
  float left;
  float top;
};
IconFrame IconFrameFor(int size);
// The same for a maskable icon, whose figure keeps to the circle that every
// mask leaves.
IconFrame MaskableIconFrameFor(int size);
ScreenPoint OnIcon(const IconFrame& frame, ScreenPoint point);

// The pen width of the icon's lines and its corner radius, in icon pixels.
int IconPenWidth(int size);
float IconCornerRadius(int size);

struct IconPixel {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  std::uint8_t alpha;
};

// The icon as a square of `size` pixels (16 to 256), row by row: every pixel
// one of the 16 colours, transparent outside the rounded square.
std::vector<IconPixel> DrawIcon(int size);

// The icon for a system that cuts its own shape out of it (a circle, a
// rounded square): the whole square black, the figure inside the circle of
// 40% of the size about the centre.
std::vector<IconPixel> DrawMaskableIcon(int size);

// The icon as scalable vector graphics, drawn on a 256-pixel square.
std::string IconSvg();

}  // namespace lokatrix
