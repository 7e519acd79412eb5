// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "screen/screen.h"

// Where the screen is shown and keys come from, supplied by the front ends
// under platform/: the window (window/), the headless player of key scripts
// (headless/), the web page (web/) and the worksheet maker (sheet/).

namespace lokatrix {

struct SolutionSteps;

// Thrown to unwind the program when it ends, by Esc or from outside (window
// closed, signal, key script used up); the entry point turns it into exit
// status 0.
struct ProgramEnded {};

class DisplayBackEnd {
 public:
  virtual ~DisplayBackEnd() = default;
  // Moves keys that have arrived into the buffer; never waits.
  virtual void CollectKeys(KeyBuffer& keys) = 0;
  // Shows the screen and sleeps until at least one key is in screen.keys.
  // Throws ProgramEnded when the program is ended from outside meanwhile.
  virtual void AwaitKey(Screen& screen) = 0;
  // Returns the display to the state found at start; called once, on Esc.
  virtual void RestoreDisplay(const Screen& screen) = 0;
  // The screen has been cleared for a new calculation, which has no lengths
  // yet. Nothing is to be drawn here: a front end that shows more than the
  // screen (the spatial view) starts that anew.
  virtual void ScreenCleared(const Screen& /*screen*/) {}
  // One length has been taken: index 0-5 in the order they are asked for
  // (AC, BC, OC, PA, PB, PC). Nothing is to be drawn here.
  virtual void LengthTaken(const Screen& /*screen*/, int /*index*/, float /*length*/) {}
  // The sixth length has been taken and the result is not shown yet: the
  // screen holds the figure and the six lengths, as a worksheet shows the
  // question. Nothing is to be drawn here.
  virtual void LengthsTaken(const Screen& /*screen*/) {}
  // The result is on the screen; steps are the calculation that gave it.
  virtual void ResultShown(const Screen& /*screen*/, const SolutionSteps& /*steps*/) {}
};

}  // namespace lokatrix
