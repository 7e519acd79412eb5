// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/print/print_colours.h"
#include "screen/palette.h"
#include "screen/screen.h"

// Snapshots of the screen for handouts and tests. Each is written into a
// temporary file beside its target as it is made and then renamed into place
// (see safe_write.h), so a failed write never leaves a half-written file where
// the snapshot was to be.

namespace lokatrix {

// How a PNG snapshot shows the screen.
struct SnapshotStyle {
  // Every screen pixel becomes a scale x scale block, 1 to 8.
  int scale = 1;
  // Paper colours: a white background, text in black, the figure's lines in
  // colours that stay apart on paper.
  bool print = false;
};

inline constexpr int kMaxSnapshotScale = 8;

// The resolution a PNG snapshot declares: the screen's 640 pixels span
// 16 cm at every scale, so 4000 pixels a metre (101.6 dpi) at scale 1 and
// 12000 (304.8 dpi) at scale 3.
inline constexpr int kPixelsPerMetreAtScale1 = 4000;

// The palette index a PNG snapshot in this style gives the screen pixel
// (x, y): its colour number, or in print style its index in kPrintPalette
// (platform/print/print_colours.h).
Colour SnapshotIndexAt(const Screen& screen, const SnapshotStyle& style, int x, int y);

// zlib's settings for the PNG's picture data.
struct PngCompression {
  int level;
  int strategy;  // a zlib strategy: Z_DEFAULT_STRATEGY, Z_RLE, ...
  int filter;    // one PNG row filter: PNG_FILTER_NONE, PNG_FILTER_SUB, ...
};

// What every snapshot uses, chosen by measurement (tests/bench/bench_png_snapshot.cpp).
extern const PngCompression kSnapshotCompression;

// The picture as an indexed PNG of 640 x 480 times the scale with a 16-entry
// palette, each pixel's index as SnapshotIndexAt gives it, and the resolution
// above. Empty when libpng fails.
std::string EncodePng(const Screen& screen, const SnapshotStyle& style,
                      const PngCompression& compression = kSnapshotCompression);

// Writes EncodePng's picture to path. Returns an empty text, or what went
// wrong.
std::string WritePngSnapshot(const Screen& screen, const std::string& path,
                             const SnapshotStyle& style = {});

// The character grid as UTF-8 text: 30 lines of 80 characters, a cell never
// printed shown as a blank. Returns an empty text, or what went wrong.
std::string WriteTextSnapshot(const Screen& screen, const std::string& path);

// The character grid as WriteTextSnapshot writes it.
std::string TextOfScreen(const Screen& screen);

}  // namespace lokatrix
