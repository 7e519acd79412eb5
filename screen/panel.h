// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "screen/screen.h"

// The framed panel on the right, columns 63-80, that holds every text the
// user reads.

namespace lokatrix {

// Prints the title box and the large box, rows 1-29, in the current colour,
// on the cleared screen.
void DrawPanelFrame(Screen& screen);

// Prints the legend of the key choice in light grey, rows 26 and 27.
void DrawKeyLegend(Screen& screen);

}  // namespace lokatrix
