// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cairo.h>

#include <array>

#include "platform/sheet/exercise_list.h"
#include "spatial_view/projection.h"
#include "spatial_view/scene.h"

// The spatial view of an exercise in its key: the three spheres, where they
// meet and P with its mirror point, or what makes the data invalid, stroked
// by cairo as vector lines in print colours.

namespace lokatrix {

// The two views the key shows: from the front, and turned so that the
// spheres' depth shows.
inline constexpr std::array<ViewAngles, 2> kKeyViews = {{{0, 0, 1}, {30, 20, 1}}};

// The exercise's six lengths as the program takes them.
EnteredLengths LengthsOf(const Exercise& exercise);

// Strokes the view of the lengths at these angles into a 4:3 box of
// width points with its top left corner at (left, top) points, framed.
void StrokeKeyView(cairo_t* cr, const EnteredLengths& lengths, const ViewAngles& angles,
                   double left, double top, double width);

}  // namespace lokatrix
