// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sheet/answer_table.h"

#include "solver/coordinate_format.h"

namespace lokatrix {

namespace {

// "  1.500" as the key writes it: "1,500", with the minus sign U+2212.
std::string Coordinate(float value) {
  std::string text = FormatCoordinate(value);
  text.erase(0, text.find_first_not_of(' '));
  for (char& c : text) c = c == '.' ? ',' : c;
  if (!text.empty() && text[0] == '-') text.replace(0, 1, "\u2212");
  return text;
}

// "a PAB háromszög", or "a PAB és a PBC háromszög" when more fail.
std::string FailingTriangles(const SolutionSteps& steps) {
  std::string names;
  for (std::size_t triangle = 0; triangle < 3; ++triangle) {
    bool fails = false;
    for (std::size_t i = 0; i < 3; ++i) fails = fails || steps.conditions[triangle * 3 + i].held;
    if (!fails) continue;
    std::string name;
    for (const char c : std::string(kTriangleConditions[triangle * 3].triangle))
      if (c != ',' && c != ' ') name += c;
    names += (names.empty() ? "a " : " és a ") + name;
  }
  return names + " háromszög nem létezik";
}

}  // namespace

Answer AnswerOf(const PlayedExercise& played) {
  if (!played.solution) return {"", "", "", "nincs eredmény"};
  const SolutionSteps& steps = *played.solution;
  switch (steps.stop) {
    case SolutionStop::kSolved:
      return {Coordinate(*steps.x), Coordinate(*steps.y), Coordinate(*steps.z), ""};
    case SolutionStop::kImpossibleTriangle:
      return {"", "", "", FailingTriangles(steps)};
    case SolutionStop::kZeroDivisorOfX:
      return {"", "", "", "AC = 0: A és C egybeesik"};
    case SolutionStop::kZeroDivisorOfY:
      return {"", "", "", "BC = 0: B és C egybeesik"};
    case SolutionStop::kNegativeDepth:
      return {"", "", "", "t < 0, nincs ilyen pont"};
    default:
      return {"", "", "", "a számolás nem ad véges értéket"};
  }
}

}  // namespace lokatrix
