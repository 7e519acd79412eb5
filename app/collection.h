// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "entry/entry_field.h"
#include "screen/figure.h"
#include "screen/screen.h"

namespace lokatrix {

// The six lengths of one calculation: the reference frame's AC, BC and OC,
// and P's distances PA, PB and PC from the reference points.
struct Lengths {
  Distance ac;
  Distance bc;
  Distance oc;
  Distance pa;
  Distance pb;
  Distance pc;
};

// Asks for the six lengths in turn, each highlighted in yellow in the figure
// while it is asked for and drawn in its final colour after the answer, and
// labels P between the reference lengths and P's distances. Expects yellow as
// the current colour, for the prompts and echoes, and leaves it in force.
// The figure must outlive the wait.
Task<Lengths> CollectDistances(Screen& screen, const FigureGeometry& figure);

}  // namespace lokatrix
