// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "platform/player/snapshot.h"

// The options that say how PNG snapshots look. On lokatrix-script's command
// line, before the script, they apply to every {shot}; at the start of a
// {shot ...} directive, to that snapshot, over the command line's:
//
//   --scale=N, --scale N   every screen pixel an N x N block, N from 1 to 8
//   --print                print colours: white paper, black text

namespace lokatrix {

// Options as given; a scale of 0 is none given.
struct SnapshotOptions {
  int scale = 0;
  bool print = false;
};

// The style of one {shot}: its own options over the command line's.
SnapshotStyle StyleOf(const SnapshotOptions& command_line, const SnapshotOptions& shot);

// Takes the snapshot options at the start of the command line (argv[1] on),
// and returns the index of the first argument after them. error is set when
// an option is wrong; it quotes the option escaped and shortened (ShownText).
int TakeSnapshotOptions(int argc, const char* const* argv, SnapshotOptions& options,
                        std::string& error);

// Splits what follows "shot" in a {shot ...} directive into its options and
// its path, blanks around the path removed. Returns an empty text, or what
// is wrong.
std::string ParseShotArguments(std::string_view arguments, SnapshotOptions& options,
                               std::string& path);

// The lines --help prints about these options.
extern const char kSnapshotOptionsHelp[];

}  // namespace lokatrix
