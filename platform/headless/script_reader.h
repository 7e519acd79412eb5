// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/player/key_script.h"
#include "platform/player/script_player.h"

// Reading a script for lokatrix-script. The whole script is read and
// checked before anything of it is played, and kept in a private copy that
// is parsed a second time while it is played. The copy stays in memory while
// it is small and moves to an unnamed temporary file beyond that, so the
// player's memory does not grow with the script, and a script read from a
// pipe, or a file changed meanwhile, plays exactly as it was checked.

namespace lokatrix {

// The bytes of a copy kept in memory at most; a longer copy goes to a file.
inline constexpr std::size_t kLongestCopyInMemory = 1 << 20;

// A script's bytes, kept for the second reading. Owns its temporary file.
struct ScriptCopy {
  std::string memory;  // the bytes, while the copy is small
  int file = -1;       // the unnamed temporary file that holds them beyond that
  std::uint64_t file_size = 0;

  ScriptCopy() = default;
  ~ScriptCopy();
  ScriptCopy(const ScriptCopy&) = delete;
  ScriptCopy& operator=(const ScriptCopy&) = delete;
};

// Adds bytes to the copy; returns an empty text, or what went wrong.
std::string AppendToCopy(ScriptCopy& copy, std::string_view bytes);

// What the first reading found.
struct ScriptCheck {
  // Why the script could not be read, or empty.
  std::string read_error;
  // The first error in the script.
  std::optional<ScriptError> error;
};

// Reads the script from a descriptor, from where it stands to its end,
// checking it and keeping it in copy.
ScriptCheck ReadAndCheckScript(int input, ScriptCopy& copy);

// The same for the script named on the command line: a path, or "-" for
// standard input.
ScriptCheck ReadAndCheckScript(const std::string& name, ScriptCopy& copy);

// Thrown while playing when the copy cannot be read back.
struct ScriptUnreadable {
  std::string reason;
};

// The steps of a checked copy, parsed again as the player asks for them.
NextStep StepsOfCopy(const ScriptCopy& copy);

}  // namespace lokatrix
