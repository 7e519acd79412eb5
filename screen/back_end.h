// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "screen/screen.h"

// Where the screen is shown and keys come from, supplied by the front ends
// under platform/: the window (window/), the headless player of key scripts
// (headless/), the web page (web/) and the worksheet maker (sheet/). Each
// front end runs the program in its own loop: whenever the program waits
// for a key (IsWaiting in screen/screen.h) the front end shows the screen,
// gets keys in its own way and resumes it (ResumeWaiting), until the
// program's task is done or the front end destroys it.

namespace lokatrix {

struct SolutionSteps;

class DisplayBackEnd {
 public:
  virtual ~DisplayBackEnd() = default;
  // Moves keys that have arrived into the buffer; never waits.
  virtual void CollectKeys(KeyBuffer& keys) = 0;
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
