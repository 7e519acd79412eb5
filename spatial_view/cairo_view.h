// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cairo.h>

#include <array>

#include "screen/palette.h"
#include "spatial_view/view_drawing.h"

// The spatial view stroked by cairo, for PDFs (a worksheet's key): the same
// lines and labels as the rasterised picture, as vector paths and text.

namespace lokatrix {

// Fills the drawing's width x height box at the user space's origin with
// the background and strokes every line and label into it, in the
// palette's colours (kPrintPalette on paper). One drawing pixel is one unit
// of user space: scale the context first for another size.
void StrokeView(cairo_t* cr, const ViewDrawing& drawing, const std::array<Rgb, 16>& palette,
                Rgb background);

}  // namespace lokatrix
