// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstddef>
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

// What is wrong with a UTF-8 sequence, by the Unicode standard's table of
// well-formed byte sequences.
enum class Utf8Fault {
  kNone,
  kNoLead,      // a byte that starts no sequence (80-BF, F8-FF)
  kCutShort,    // a lead byte without all its continuation bytes
  kOverlong,    // a longer form of a character than its shortest
  kSurrogate,   // U+D800-U+DFFF
  kBeyondCode,  // above U+10FFFF
};

struct Utf8Character {
  char32_t character;  // U+FFFD when ill-formed
  // Bytes taken from the text, at least 1; for an ill-formed sequence, the
  // lead byte and the continuation bytes that followed it.
  std::size_t length;
  Utf8Fault fault;
};

// Bytes of the sequence a lead byte starts: 1 for ASCII and for bytes that
// start none, else 2-4.
std::size_t Utf8LengthFromLead(unsigned char lead);

inline bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the character at the front of text, which must not be empty.
Utf8Character DecodeUtf8(std::string_view text);

// Decodes one UTF-8 character from the front of text and removes it; an
// ill-formed sequence yields U+FFFD and drops the bytes it spans.
char32_t TakeUtf8(std::string_view& text);

}  // namespace lokatrix
