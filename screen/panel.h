// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "screen/screen.h"

// The framed panel on the right, from kFrameColumn to the last column, that
// holds every text the user reads.

namespace lokatrix {

// The frame's left border; the right border is the last column.
inline constexpr int kFrameColumn = 63;
// The frame's last row, the one above the screen's last, which stays empty.
inline constexpr int kFrameBottomRow = kTextRows - 1;
// The key legend's first row of two, and its column.
inline constexpr int kLegendRow = 26;
inline constexpr int kLegendColumn = 66;

// Prints the title box and the large box below it, from the top row to
// kFrameBottomRow, in the current colour, on the cleared screen.
void DrawPanelFrame(Screen& screen);

// Prints the legend of the key choice in light grey, in its two rows.
void DrawKeyLegend(Screen& screen);

}  // namespace lokatrix
