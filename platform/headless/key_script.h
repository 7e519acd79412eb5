// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/snapshot_options.h"
#include "screen/keyboard.h"

// Key scripts: the keys a person would type, written as text, with
// directives that take snapshots of the screen.
//
//   Every character is one key press; whitespace is ignored.
//   {Name}      a named key: {Enter} {Esc} {F1} {Ctrl-C} {LBrace} ...
//   [ ... ]     keys typed in one burst, ahead of the program
//   {shot PATH} write the screen as an indexed PNG; options may come first:
//               {shot --scale=3 --print PATH} (snapshot_options.h)
//   {text PATH} write the character grid as UTF-8 text

namespace lokatrix {

struct ScriptStep {
  enum class Kind { kKeys, kShot, kText };
  Kind kind = Kind::kKeys;
  // The keys of one press or one burst; empty for Ctrl-Break, which the
  // keyboard swallows.
  std::vector<Key> keys;
  // Where a snapshot goes.
  std::string path;
  // How a {shot} looks, over the command line's options.
  SnapshotOptions options;
};

struct ScriptError {
  int line;
  int column;
  std::string message;
};

struct KeyScript {
  std::vector<ScriptStep> steps;
  std::optional<ScriptError> error;
};

// Parses a whole script; on the first error the steps are of no use.
KeyScript ParseKeyScript(std::string_view text);

// The short description of the language that --help prints.
extern const char kKeyScriptHelp[];

}  // namespace lokatrix
