// SPDX-License-Identifier: GPL-2.0-or-later
#include "solver/result_display.h"

#include <string>
#include <string_view>

#include "screen/cp437.h"
#include "screen/panel_texts.h"
#include "solver/coordinate_format.h"

namespace lokatrix {

namespace {

// One coordinate line, written a character at a time so that there is no
// fit test: a line too long for the panel runs on past column 80 and
// continues at column 1 of the next row.
void PrintCoordinateLine(Screen& screen, int row, std::string_view name, float value) {
  SetTextPosition(screen, row, kResultColumn);
  const std::string line = CoordinateLine(name, value);
  for (const char& character : line) PrintText(screen, std::string_view(&character, 1), false);
  PrintText(screen, {}, true);
}

}  // namespace

std::string CoordinateLine(std::string_view name, float value) {
  return std::string(name) + " = " + FormatCoordinate(value) + " m";
}

std::vector<std::string> ResultLines(const std::optional<Coordinates>& outcome) {
  if (!outcome) return {std::string(kInvalidMessage)};
  return {std::string(kSolvedHeading), CoordinateLine("x", outcome->x),
          CoordinateLine("y", outcome->y), CoordinateLine("z", outcome->z)};
}

SolutionSteps ShowResult(Screen& screen, float ac, float bc, float oc, float pa, float pb,
                         float pc) {
  const SolutionSteps steps = SolvePositionSteps(ac, bc, oc, pa, pb, pc);
  const std::optional<Coordinates> outcome = OutcomeOf(steps);
  if (!outcome) {
    SetColour(screen, kRed);
    static const std::string invalid = Cp437FromUtf8(kInvalidMessage);
    PrintTextAt(screen, kResultRow, kResultColumn, invalid, true);
    return steps;
  }
  SetColour(screen, kWhite);
  static const std::string heading = Cp437FromUtf8(kSolvedHeading);
  PrintTextAt(screen, kResultRow, kResultColumn, heading, true);
  SetColour(screen, kLightBlue);
  PrintCoordinateLine(screen, kCoordinateRow, "x", outcome->x);
  PrintCoordinateLine(screen, kCoordinateRow + 1, "y", outcome->y);
  PrintCoordinateLine(screen, kCoordinateRow + 2, "z", outcome->z);
  return steps;
}

}  // namespace lokatrix
