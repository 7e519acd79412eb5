// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include "platform/scaling/picture_scaling.h"
#include "screen/screen.h"

// The picture the page prints: the screen in print colours
// (platform/print/print_colours.h), each screen pixel a square block, so
// that the printout is exactly what lokatrix-script's --print handout shows.

namespace lokatrix {

// The largest block the page prints a screen pixel as.
inline constexpr int kMaxPrintScale = 8;

// The screen in print colours, every screen pixel a scale x scale block
// (scale 1 to kMaxPrintScale, brought within that), 640 x 480 times scale
// pixels row by row in a canvas's byte order (PaletteRgbaBytes).
std::vector<Argb> PrintPicture(const Screen& screen, int scale);

}  // namespace lokatrix
