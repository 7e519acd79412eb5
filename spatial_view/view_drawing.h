// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.h"
#include "spatial_view/projection.h"
#include "spatial_view/scene.h"

// The spatial view as projected lines and labels in device pixels, to be
// rasterised into a pixel buffer (raster.h) or stroked by cairo
// (cairo_view.h). Colours are the screen's palette numbers.

namespace lokatrix {

// The colours of the spheres around A, B and C, of the circles where two
// meet, and of what marks invalid data.
inline constexpr Colour kSphereColours[3] = {13, 10, 11};  // light magenta, green, cyan
inline constexpr Colour kMeetingColour = kYellow;
inline constexpr Colour kInvalidColour = 12;  // light red

struct ViewLine {
  PicturePoint from;
  PicturePoint to;
  Colour colour;
  std::uint8_t alpha;  // 255 opaque
  float width;         // device pixels
};

// A text set in the screen's 8 x 16 font, every glyph pixel a
// scale x scale block, its top left corner at `at`. The text is UTF-8 of
// characters the font has.
struct ViewLabel {
  PicturePoint at;
  std::string text;
  Colour colour;
};

struct ViewDrawing {
  int width = 0;
  int height = 0;
  int label_scale = 1;
  std::vector<ViewLine> lines;
  std::vector<ViewLabel> labels;
};

// The glyph scale of labels in a picture of this height: the screen's own
// size up to about 1,25 times its 480 rows, then twice, and so on.
int LabelScaleFor(int height);

// A label's text as the font's code page 437 codes: the minus sign U+2212
// becomes "-", a character the font lacks "?".
std::vector<unsigned char> LabelCodes(std::string_view utf8);

ViewDrawing DrawView(const Scene& scene, const ViewAngles& angles, int width, int height);

}  // namespace lokatrix
