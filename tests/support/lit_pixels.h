// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <compare>
#include <ostream>
#include <vector>

#include "screen/screen.h"

// Which pixels of a screen are lit: everything not black.

namespace lokatrix {

struct Pixel {
  int x;
  int y;
  auto operator<=>(const Pixel&) const = default;
};

inline void PrintTo(const Pixel& pixel, std::ostream* out) {
  *out << "(" << pixel.x << "," << pixel.y << ")";
}

// Row by row from the top, each row from the left.
inline std::vector<Pixel> LitPixels(const Screen& screen) {
  std::vector<Pixel> lit;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (PixelAt(screen, x, y) != kBlack) lit.push_back({x, y});
    }
  }
  return lit;
}

}  // namespace lokatrix
