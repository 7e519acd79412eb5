// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "screen/screen.h"

// Reading the screen back in tests: what the cells show, and in which colour.

namespace lokatrix {

// The codes of `count` cells from (row, column); a cell never printed reads
// as `blank`.
inline std::string CellText(const Screen& screen, int row, int column, int count,
                            char blank = ' ') {
  std::string text;
  for (int c = column; c < column + count; ++c) {
    const auto code = CharacterAt(screen, row, c);
    text.push_back(code == kNeverPrinted ? blank : static_cast<char>(code));
  }
  return text;
}

// The colour of the ink in a text cell: the first non-black pixel there.
inline Colour InkOf(const Screen& screen, int row, int column) {
  for (int y = (row - 1) * kCellHeight; y < row * kCellHeight; ++y) {
    for (int x = (column - 1) * kCellWidth; x < column * kCellWidth; ++x) {
      if (PixelAt(screen, x, y) != kBlack) return PixelAt(screen, x, y);
    }
  }
  return kBlack;
}

}  // namespace lokatrix
