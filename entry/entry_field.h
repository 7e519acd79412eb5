// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

#include "screen/screen.h"

// The keystroke field in which every length is typed: a non-negative decimal
// number of at most six characters with a decimal comma.

namespace lokatrix {

// A length in metres, never negative as entered.
using Distance = float;

// The field's columns in its row: the prompt from kPromptColumn, the number
// typed from kEchoColumn.
inline constexpr int kPromptColumn = 66;
inline constexpr int kEchoColumn = 71;
// The longest text the field holds, its comma included.
inline constexpr std::size_t kMaximumEntryLength = 6;

// Prints the code page 437 prompt in the row, then lets the user type the
// number, echoing it after every key, in the current colour. Gives the
// nearest Distance once Enter is pressed on a non-empty text; there is no
// way to cancel. The prompt's characters must outlive the wait.
Task<Distance> EnterDistance(Screen& screen, int row, std::string_view prompt);

}  // namespace lokatrix
