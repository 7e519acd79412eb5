// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <cstring>

#include "screen/screen.h"

// The bounds of pixels that differ or are not black: the drawing services
// find with them which pixels a change really touches, so that the changed
// box holds those pixels and nothing else, and where clearing must blank.

namespace lokatrix {

// Eight pixels of a row as one word, in the order they lie in memory.
inline std::uint64_t LoadEight(const Colour* pixels) {
  std::uint64_t word = 0;
  std::memcpy(&word, pixels, sizeof word);
  return word;
}

inline void StoreEight(Colour* pixels, std::uint64_t word) {
  std::memcpy(pixels, &word, sizeof word);
}

// The first and one past the last of the eight pixels whose bytes in
// difference are not zero; difference must not be zero.
void ChangedColumns(std::uint64_t difference, int& first, int& past_last);

// The box of the pixels of rows top.. top+rows-1 that differ between the
// picture and `after` (rows of kScreenWidth pixels each), or from black when
// after is null.
PixelBox ChangedBetween(const Screen& screen, const Colour* after, int top, int rows);

// The box of the pixels that are not black, found by reading inwards from
// each edge only as far as the first such pixel.
PixelBox InkedBox(const Screen& screen);

}  // namespace lokatrix
