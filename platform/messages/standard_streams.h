// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

// Standard output and error of the desktop command-line programs, which may
// be found closed at start.

namespace lokatrix {

// Holds a closed standard output or error open on /dev/null, so that no
// file the program opens takes its number, and remembers that writing to
// it is to fail. Call first thing in main.
void HoldClosedStreams();

// Writes all of bytes to the descriptor, again after an interrupted call;
// false, with errno set, when it could not.
bool WriteWhole(int descriptor, std::string_view bytes);

// Writes all of text to STDOUT_FILENO or STDERR_FILENO; false, with errno
// set, when it could not.
bool WriteToStream(int stream, std::string_view text);

}  // namespace lokatrix
