// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/player/snapshot_options.h"
#include "screen/keyboard.h"

// Key scripts: the keys a person would type, written as UTF-8 text, with
// directives ({shot PATH}, {text PATH}, {steps PATH}) that take snapshots of
// the screen, and {view PATH} of the spatial view beside it. The language is described once, in the
// manual page lokatrix-script(1) (desktop/lokatrix-script.1.in); this parser follows it.
//
// A script is parsed a piece at a time, in pieces of any size, so that a
// script of any length is checked and played in little memory.

namespace lokatrix {

// The longest snapshot path, in bytes, and the longest name in it.
inline constexpr std::size_t kLongestPath = 4095;
inline constexpr std::size_t kLongestPathName = 255;
// The longest text between { and }: a directive, blanks and a path.
inline constexpr std::size_t kLongestBraces = kLongestPath + 64;

struct ScriptStep {
  enum class Kind { kKeys, kShot, kText, kSteps, kView };
  Kind kind = Kind::kKeys;
  // The keys of one press or one burst; empty for Ctrl-Break, which the
  // keyboard swallows. A burst keeps only as many keys as the keyboard
  // buffer holds: the player types it into an empty buffer, which drops the
  // rest, as on a PC.
  std::vector<Key> keys;
  // Where a snapshot goes, byte for byte as written.
  std::string path;
  // How a {shot} looks, over the command line's options.
  SnapshotOptions options;
  // How a {view} looks.
  ViewOptions view;
};

// Lines and columns count from 1; a column counts characters, not bytes.
struct ScriptError {
  std::uint64_t line;
  std::uint64_t column;
  std::string message;
};

// Where the parser stands in a script.
struct ScriptParser {
  // Line and column of the next character.
  std::uint64_t line = 1;
  std::uint64_t column = 1;
  bool at_start = true;   // a byte-order mark may come
  bool after_cr = false;  // a LF here ends no further line
  // The bytes of a UTF-8 sequence not yet complete.
  std::array<char, 4> sequence{};
  std::size_t sequence_length = 0;
  // The text of a { } being read, and where its { stood.
  bool in_braces = false;
  std::string braces;
  std::uint64_t braces_line = 0;
  std::uint64_t braces_column = 0;
  // The burst being collected, and where its [ stood.
  bool in_burst = false;
  ScriptStep burst;
  std::uint64_t burst_line = 0;
  std::uint64_t burst_column = 0;
  // The step just completed.
  ScriptStep step;
  std::optional<ScriptError> error;
};

// Parses bytes from the front of text until a step is complete, an error
// is found or the text is used up, and removes the bytes it parsed. Returns
// true when parser.step holds a new step; it stays valid until the next call.
bool ParseStep(ScriptParser& parser, std::string_view& text);

// The script has ended: a sequence, { or [ still open is an error.
void FinishScript(ScriptParser& parser);

// A whole script parsed at once, for scripts held in memory.
struct KeyScript {
  std::vector<ScriptStep> steps;
  std::optional<ScriptError> error;
};

// Parses a whole script; on the first error the steps are empty.
KeyScript ParseKeyScript(std::string_view text);

}  // namespace lokatrix
