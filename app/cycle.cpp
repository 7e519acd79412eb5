// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/cycle.h"

#include "app/calculation.h"
#include "screen/back_end.h"
#include "screen/cp437.h"
#include "screen/panel.h"
#include "solver/result_display.h"

namespace lokatrix {

namespace {

// Waits for "I", "i" or Esc; every other key is ignored.
void ChooseNextStep(Screen& screen) {
  for (;;) {
    const KeyText key = PollKey(screen);
    if (key == "I" || key == "i") return;
    if (key == KeyText(1, kEscape)) EndProgram(screen);
    if (key.empty()) WaitForKey(screen);
  }
}

}  // namespace

void RunCalculationCycle(Screen& screen) {
  Calculation calculation{};
  ClearScreen(screen);
  if (screen.back_end != nullptr) screen.back_end->ScreenCleared(screen);
  calculation.figure = FixedFigureGeometry();
  SetGraphicsMode(screen);
  DrawPanelFrame(screen);
  DrawFigure(screen, calculation.figure);
  SetColour(screen, kYellow);
  PrintTextAt(screen, 6, 67, "Adatbevitel", true);
  calculation.lengths = CollectDistances(screen, calculation.figure);
  if (screen.back_end != nullptr) screen.back_end->LengthsTaken(screen);
  const Lengths& l = calculation.lengths;
  const SolutionSteps steps = ShowResult(screen, l.ac, l.bc, l.oc, l.pa, l.pb, l.pc);
  if (screen.back_end != nullptr) screen.back_end->ResultShown(screen, steps);
  DrawKeyLegend(screen);
  ChooseNextStep(screen);
}

int RunProgram(Screen& screen) {
  try {
    for (;;) RunCalculationCycle(screen);
  } catch (const ProgramEnded&) {
    return 0;
  }
}

}  // namespace lokatrix
