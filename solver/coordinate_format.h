// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

// The coordinate format "###.###": three integer positions, a point and three
// decimals, worked out from the exact value of the single.

namespace lokatrix {

// The value rounded to three decimals, half away from zero. Up to three
// positions for the sign and the integer digits: blank-filled on the left to
// seven characters ("  1.500", " -0.000"). Four to seven: "%" and the number
// without blanks ("%1000.000"). More: "%" and the exponent form, a sign
// position, two integer digits and three decimals ("% 12.346E+06"). Negative
// zero counts as positive. Infinity and NaN, which the solver never
// produces, give "% INF", "%-INF" and "% NAN".
std::string FormatCoordinate(float value);

}  // namespace lokatrix
