// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "platform/sheet/exercise_run.h"

// The answer key's table: one line an exercise with its answers, for
// marking at a glance before the full steps.

namespace lokatrix {

// An exercise's exact answers, each coordinate rounded half away from zero
// to three decimals with a decimal comma ("1,500", "−0,250"), or why its
// data are invalid ("a PAB háromszög nem létezik"), with the coordinates
// empty; and whether the screen shows something else.
struct Answer {
  std::string x;
  std::string y;
  std::string z;
  std::string invalid;
  bool screen_differs = false;
};

Answer AnswerOf(const PlayedExercise& played);

}  // namespace lokatrix
