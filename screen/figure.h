// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "screen/screen.h"

// The wire-frame picture on the left: a box in oblique projection whose
// back-bottom-left corner is the origin O, the X, Y and Z axes with their
// arrowheads, and the letters of the reference points. It never changes with
// the entered lengths; it is the map on which each length is highlighted.

namespace lokatrix {

struct FigureGeometry {
  ScreenPoint a;  // front-top-left corner of the box; reference point A
  ScreenPoint b;  // back-top-right corner; reference point B
  ScreenPoint c;  // back-top-left corner; reference point C
  int width;      // W, the box's width in pixels
  int height;     // H, the box's height in pixels
  ScreenPoint p;  // where the sought point P is drawn
};

// The geometry every figure is drawn with; the cycle sets it anew each time.
FigureGeometry FixedFigureGeometry();

// The origin O, the box's back-bottom-left corner, straight below C.
ScreenPoint OriginOf(const FigureGeometry& figure);

// Draws the box, the axes and the letters on the cleared screen; leaves
// light grey as the current colour.
void DrawFigure(Screen& screen, const FigureGeometry& figure);

// Draws the front face again in dark grey, over highlights that cross it.
void RedrawFrontFace(Screen& screen, const FigureGeometry& figure);

}  // namespace lokatrix
