// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>

#include "screen/screen.h"
#include "solver/solve_position.h"

// The result phase of a calculation: solves for P and shows the outcome in
// the result rows of the side panel.

namespace lokatrix {

// Valid lengths: "P koordinátái" in white at row 18, column 66, then the lines
// "x = ###.### m", "y = ..." and "z = ..." in light blue at rows 20, 21 and
// 22, column 66. Invalid ones: "Hibás adatok" in red at row 18, column 66,
// and rows 20 to 22 stay empty. Light blue or red is left as the current
// colour. Returns the solver's outcome for the calculation's state.
std::optional<Coordinates> ShowResult(Screen& screen, float ac, float bc, float oc, float pa,
                                      float pb, float pc);

}  // namespace lokatrix
