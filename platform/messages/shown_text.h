// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Input as messages show it: a script's text, a file name or an option can
// hold anything, and a message must neither steer the terminal nor grow with
// the input.

namespace lokatrix {

// Characters a message shows of one piece of input before it stops with "…".
inline constexpr std::size_t kShownLength = 60;
// A path is shown longer, since its end often tells which file it was.
inline constexpr std::size_t kShownPathLength = 240;

// The bytes as printable UTF-8: control characters (C0, DEL, C1), the
// characters that turn text direction and the invisible byte-order mark
// U+FEFF as \x1b, \u{202e} or \u{feff}, bytes that are
// not UTF-8 as \xff, a backslash as \\; after `longest` characters, "…".
std::string ShownText(std::string_view bytes, std::size_t longest = kShownLength);

// True for the control characters no path or message may hold: C0, DEL and C1.
bool IsControlCharacter(char32_t character);

}  // namespace lokatrix
