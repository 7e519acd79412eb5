// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "spatial_view/scene.h"

// The spatial view in the page's second canvas: the calculation it follows,
// its turn, and the functions the page's script (spatial_view.js) calls to
// turn, zoom and draw it. Only built with Emscripten.

namespace lokatrix {

// The calculation on the screen has changed: the view is to be drawn anew
// and its description renewed.
void ShowCalculationInView(const EnteredLengths& lengths);

}  // namespace lokatrix
