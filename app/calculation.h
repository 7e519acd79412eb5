// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "app/collection.h"
#include "screen/figure.h"

namespace lokatrix {

// The state of one calculation, owned by the cycle that runs it.
struct Calculation {
  // Set anew at the start of every cycle.
  FigureGeometry figure;
  // Collected as the cycle goes on.
  Lengths lengths;
};

}  // namespace lokatrix
