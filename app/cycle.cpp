// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/cycle.h"

#include "app/calculation.h"
#include "screen/back_end.h"
#include "screen/cp437.h"
#include "screen/panel.h"
#include "screen/panel_texts.h"
#include "solver/result_display.h"

namespace lokatrix {

namespace {

// Waits for "I", "i" or Esc; every other key is ignored. Gives true for
// another calculation, false once Esc has ended the program.
Task<bool> ChooseNextStep(Screen& screen) {
  for (;;) {
    const KeyText key = PollKey(screen);
    if (key == "I" || key == "i") co_return true;
    if (key == KeyText(1, kEscape)) {
      EndProgram(screen);
      co_return false;
    }
    // Sleeps only after a poll that found nothing: keys typed in a burst are looked at one after
    // another, and a wrong one goes straight back to polling.
    if (key.empty()) co_await WaitForKey(screen);
  }
}

}  // namespace

Task<bool> RunCalculationCycle(Screen& screen) {
  // Lives in the task's own frame, so the figure that CollectDistances refers to stays in place
  // while that task waits for keys.
  Calculation calculation{};
  ClearScreen(screen);
  if (screen.back_end != nullptr) screen.back_end->ScreenCleared(screen);
  calculation.figure = FixedFigureGeometry();
  SetGraphicsMode(screen);
  DrawPanelFrame(screen);
  DrawFigure(screen, calculation.figure);
  // Must come before CollectDistances, which prints its prompts and echoes in the current colour;
  // the heading takes it too.
  SetColour(screen, kYellow);
  PrintTextAt(screen, 6, 67, kEntryHeading, true);
  const Lengths lengths = co_await CollectDistances(screen, calculation.figure);
  calculation.lengths = lengths;
  if (screen.back_end != nullptr) screen.back_end->LengthsTaken(screen);
  const Lengths& l = calculation.lengths;
  const SolutionSteps steps = ShowResult(screen, l.ac, l.bc, l.oc, l.pa, l.pb, l.pc);
  if (screen.back_end != nullptr) screen.back_end->ResultShown(screen, steps);
  DrawKeyLegend(screen);
  const bool another = co_await ChooseNextStep(screen);
  co_return another;
}

Task<int> RunProgram(Screen& screen) {
  for (;;) {
    // Each round starts a new task with its own Calculation, so no length carries over into the
    // next one.
    const bool another = co_await RunCalculationCycle(screen);
    if (!another) co_return 0;
  }
}

}  // namespace lokatrix
