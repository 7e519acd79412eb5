// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <vector>

#include "screen/screen.h"

// What of the picture really differs from what the window shows. The
// screen's changed box holds everything touched since the last frame, and
// one change in the figure and one in the panel make it span the screen;
// comparing the pixels is far cheaper than scaling and sending them.

namespace lokatrix {

// A picture of the screen's size, as the window last showed it.
using ShownPicture = std::array<Colour, kScreenWidth * kScreenHeight>;

// The boxes inside changed where the screen's pixels differ from shown: in
// each text row of 16 pixel rows, one box for each group of differing
// columns that four equal spans of eight columns or more keep apart (the
// spans counted from changed's left edge), each as tight as the pixels that
// differ in it; none when nothing differs.
std::vector<PixelBox> DifferingBoxes(const ShownPicture& shown, const Screen& screen,
                                     PixelBox changed);

// Copies the pixels in box from the screen into shown.
void CopyShown(const Screen& screen, PixelBox box, ShownPicture& shown);

}  // namespace lokatrix
