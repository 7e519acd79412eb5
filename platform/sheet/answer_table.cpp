// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sheet/answer_table.h"

#include "solver/exact_solution.h"
#include "solver/steps_text.h"

namespace lokatrix {

namespace {

// "a PAB háromszög", or "a PAB és a PBC háromszög" when more fail.
std::string MissingTriangles(const ExactSolution& exact) {
  std::string names;
  for (int triangle = 0; triangle < kTriangles; ++triangle) {
    if (TriangleExists(exact, triangle)) continue;
    // The first failing triangle opens the list with "a "; each later one is joined by " és a ",
    // with no commas even for three.
    names += (names.empty() ? "a " : " és a ") + std::string(kTriangleNames[triangle]);
  }
  // Expects at least one failing triangle: with none, the text would start with a bare space.
  return names + " háromszög nem létezik";
}

std::string WhyInvalid(const ExactSolution& exact) {
  switch (exact.stop) {
    case ExactStop::kImpossibleTriangle:
      return MissingTriangles(exact);
    case ExactStop::kZeroAc:
      return "AC = 0: A és C egybeesik";
    case ExactStop::kZeroBc:
      return "BC = 0: B és C egybeesik";
    case ExactStop::kNegativeDepth:
      return "t < 0, nincs ilyen pont";
    case ExactStop::kSolved:
      break;
  }
  // Reached for kSolved, which AnswerOf never passes in.
  return {};
}

}  // namespace

Answer AnswerOf(const PlayedExercise& played) {
  if (!played.solution) return {"", "", "", "nincs eredmény", false};
  const SolutionSteps& screen = *played.solution;
  const TriangleSides& sides = screen.sides;
  // OC comes from the screen's own steps, the other five lengths from its sides.
  const std::optional<ExactSolution> exact =
      SolveExactly(sides.ac, sides.bc, screen.oc, sides.pa, sides.pb, sides.pc);
  if (!exact) return {"", "", "", "nincs eredmény", false};
  // Worked out before the stop is checked, so an invalid exercise carries the flag too.
  const bool differs = !ScreenNote(*exact, screen).empty();
  if (exact->stop != ExactStop::kSolved) return {"", "", "", WhyInvalid(*exact), differs};
  // The coordinates are dereferenced only here, after every stop but kSolved has returned.
  return {AnswerNumber(*exact->x), AnswerNumber(*exact->y), AnswerNumber(*exact->z), "", differs};
}

}  // namespace lokatrix
