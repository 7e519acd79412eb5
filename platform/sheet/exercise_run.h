// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sheet/exercise_list.h"
#include "screen/screen.h"
#include "solver/solution_steps.h"

// One exercise played through the program, as a person would type it: the
// question as the screen shows it once the sixth length is taken, and the
// answer worked out exactly from the lengths as typed.

namespace lokatrix {

struct PlayedExercise {
  // The screen before the result as a --print PNG snapshot holds it, row by
  // row: each pixel's index in kPrintPalette.
  std::vector<Colour> question;
  // The answers in exact mathematics, as the key gives them (AnswerLines),
  // with the note on the screen where it shows something else; in UTF-8.
  std::vector<std::string> result;
  // The steps that led to the result, as {steps} writes them.
  std::string steps;
  // The solver's values on the way to the result.
  std::optional<SolutionSteps> solution;
};

PlayedExercise PlayExercise(const Exercise& exercise);

}  // namespace lokatrix
