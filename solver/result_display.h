// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.h"
#include "solver/solve_position.h"

// The result phase of a calculation: solves for P and shows the outcome in
// the result rows of the side panel.

namespace lokatrix {

// Where the outcome stands in the panel, every line from kResultColumn: the
// heading in kResultRow, the x, y and z lines in the three rows from
// kCoordinateRow.
inline constexpr int kResultRow = 18;
inline constexpr int kCoordinateRow = 20;
inline constexpr int kResultColumn = 66;

// Valid lengths: "P koordinátái" in white in the heading row, then the lines
// "x = ###.### m", "y = ..." and "z = ..." in light blue in the coordinate
// rows. Invalid ones: "Hibás adatok" in red in the heading row, and the
// coordinate rows stay empty. Light blue or red is left as the current
// colour. Returns the solver's steps, whose outcome (OutcomeOf) is what is
// shown.
SolutionSteps ShowResult(Screen& screen, float ac, float bc, float oc, float pa, float pb,
                         float pc);

// One coordinate line as it is printed: "x =   1.500 m".
std::string CoordinateLine(std::string_view name, float value);

// The lines ShowResult prints for the outcome, in UTF-8 and in order: the
// heading and the x, y and z lines, or the invalid-data message alone.
std::vector<std::string> ResultLines(const std::optional<Coordinates>& outcome);

}  // namespace lokatrix
