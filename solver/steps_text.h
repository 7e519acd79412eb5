// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

#include "solver/exact_solution.h"
#include "solver/solution_steps.h"

// The derivation ("Levezetés") in the student's own numbers, in Hungarian:
// the exact calculation from the lengths as typed (exact_solution.h), and,
// where the screen's single-precision solver came to something else, what
// the screen shows and why. {steps}, the page and the worksheets' key all
// write these texts.

namespace lokatrix {

// The sentence that says why the screen may differ from the exact answer.
inline constexpr char kScreenReason[] =
    "A képernyő egyszeres pontosságú számokkal számol (kb. 7 értékes jegy), és t-t hat "
    "tizedesjegyre lefelé kerekíti.";

// The steps as UTF-8 text, a line each and every line ending in a newline:
// the lengths, AB, the three triangle inequalities of each triangle, each
// marked ✓ or ✗, then x, y, t, z and the other mirror solution with the
// answers rounded to three decimals, or where and why the calculation
// stopped; last the screen note (ScreenNote) when there is one. screen is
// what the program's solver stored, whose outcome the screen shows.
std::string StepsText(const SolutionSteps& screen);

// The answers as the key gives them: "x = 1,500 m", "y = 2,000 m",
// "z = 5,670 m", or "Hibás adatok"; and the screen note after them when
// there is one.
std::vector<std::string> AnswerLines(const SolutionSteps& screen);

// "A képernyőn ez áll: P(4,062; 6,431; 2,118). " and kScreenReason when the
// screen shows another outcome than the exact calculation, or another
// third decimal of x, y or z; else empty.
std::string ScreenNote(const ExactSolution& exact, const SolutionSteps& screen);

}  // namespace lokatrix
