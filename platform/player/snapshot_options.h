// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/options/program_options.h"
#include "platform/player/snapshot.h"

// The options that say how PNG snapshots look. On lokatrix-script's command
// line they apply to every {shot}; at the start of a {shot ...} directive,
// to that snapshot, over the command line's:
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

// The two options as lokatrix-script's table of options lists them.
extern const std::array<Option, 2> kSnapshotOptionTable;

// Applies the option of that table named `name` (its long form) with its
// value. Returns an empty text, or what is wrong with the value.
std::string ApplySnapshotOption(std::string_view name, std::string_view value,
                                SnapshotOptions& options);

// Splits what follows "shot" in a {shot ...} directive into its options and
// its path, blanks around the path removed. Returns an empty text, or what
// is wrong.
std::string ParseShotArguments(std::string_view arguments, SnapshotOptions& options,
                               std::string& path);

// How a {view} shows the spatial view: its turn in degrees (the starting
// view's when none is given) and its size in pixels.
struct ViewOptions {
  std::optional<double> yaw;
  std::optional<double> pitch;
  int width = 640;
  int height = 480;
  // In print colours, as the page's printout shows the view: lokatrix-script's
  // --print, for every {view}.
  bool print = false;
};

inline constexpr int kSmallestViewSide = 16;
inline constexpr int kLargestViewSide = 8192;

// Splits what follows "view" in a {view ...} directive into its options,
// which may stand before the path or after it, and the path, blanks around
// it removed:
//
//   --yaw=DEG     the turn about Z, -3600 to 3600 degrees
//   --pitch=DEG   the height of the eye, -90 to 90 degrees
//   --size=WxH    the picture's size, each side 16 to 8192 pixels
//
// path_offset is where the path starts in arguments. Returns an empty text,
// or what is wrong.
std::string ParseViewArguments(std::string_view arguments, ViewOptions& options, std::string& path,
                               std::size_t& path_offset);

}  // namespace lokatrix
