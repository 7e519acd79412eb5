// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "screen/screen.h"

namespace lokatrix {

// Runs one calculation cycle on the screen, from the cleared screen to the
// key choice. Gives true when the user asks for another calculation, false
// once Esc has ended the program through EndProgram.
Task<bool> RunCalculationCycle(Screen& screen);

// Runs calculation cycles until Esc ends the program; gives its exit status.
// A front end that is closed first destroys the waiting task instead.
Task<int> RunProgram(Screen& screen);

}  // namespace lokatrix
