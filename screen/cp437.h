// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

// The screen's character set: code page 437, whose glyphs the screen shows.
// The program's texts are written as UTF-8 in the source and turned into
// code page 437 bytes once, where they are defined.

namespace lokatrix {

// The Unicode character that each code page 437 code shows on screen.
// Codes 1-31 and 127 are the printable symbols of the PC character set
// (smiley, card suits, arrows ...); code 0 shows as a blank.
extern const std::array<char32_t, 256> kCp437ToUnicode;

// Code page 437 code of a Unicode character, or -1 when the code page lacks it.
int Cp437FromUnicode(char32_t character);

// Converts UTF-8 text to code page 437 bytes; a character the code page lacks
// becomes '?'.
std::string Cp437FromUtf8(std::string_view utf8);

// Converts code page 437 bytes to UTF-8, as the screen shows them.
std::string Utf8FromCp437(std::string_view cp437);

// Appends the UTF-8 encoding of one character.
void AppendUtf8(std::string& out, char32_t character);

// Decodes one UTF-8 character from the front of text and removes it; an
// invalid sequence yields U+FFFD and drops one byte.
char32_t TakeUtf8(std::string_view& text);

}  // namespace lokatrix
