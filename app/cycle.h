// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "screen/screen.h"

namespace lokatrix {

// Runs one calculation cycle on the screen, from the cleared screen to the
// key choice. Returns when the user asks for another calculation; Esc ends
// the program through EndProgram.
void RunCalculationCycle(Screen& screen);

// Runs calculation cycles until the program ends; returns its exit status.
int RunProgram(Screen& screen);

}  // namespace lokatrix
