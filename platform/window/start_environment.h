// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace lokatrix {

// Sets what the display libraries read from the environment as SDL starts,
// where the user has not set it: so that a start does not try to launch a
// message bus that is not there, nor parse X's whole table of compose
// sequences again when a copy made at an earlier start can be read. Typing
// (accents, dead keys, compose sequences, the keypad) works as before.
// Called before SDL_Init, while the program has one thread.
void PrepareStartEnvironment();

// True when the environment variable is set to something not empty.
bool IsSet(const char* variable);

}  // namespace lokatrix
