// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "solver/solution_steps.h"

// The derivation ("Levezetés") in the student's own numbers, in Hungarian.

namespace lokatrix {

// A value as the derivation shows it: rounded to six decimals, half away
// from zero on the exact value of the single, trailing zeros dropped, with a
// decimal comma and the minus sign U+2212 ("5,669873", "−1", "18,75").
// Infinity is "∞", NaN "nem szám".
std::string StepsNumber(float value);

// The steps as UTF-8 text, a line each and every line ending in a newline:
// the lengths, AB, the nine conditions each with its numbers and whether it
// held, then x, y, t, z and the other mirror solution, or where and why the
// calculation stopped.
std::string StepsText(const SolutionSteps& steps);

}  // namespace lokatrix
