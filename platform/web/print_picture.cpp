// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/print_picture.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/print/print_colours.h"

namespace lokatrix {

std::vector<Argb> PrintPicture(const Screen& screen, int scale) {
  // Clamping comes before any size is computed, because a zero or negative scale would give an
  // empty buffer or a wrapped size.
  scale = std::clamp(scale, 1, kMaxPrintScale);
  const std::array<Argb, 16> colours = PaletteRgbaBytes(kPrintPalette);
  const std::size_t width = static_cast<std::size_t>(kScreenWidth) * scale;
  std::vector<Argb> pixels(width * kScreenHeight * scale);
  for (int y = 0; y < kScreenHeight; ++y) {
    // With scale 2 a row is 1280 pixels wide, so screen row 3 starts at 3 * 2 * 1280 = 7680.
    Argb* row = pixels.data() + static_cast<std::size_t>(y) * scale * width;
    for (int x = 0; x < kScreenWidth; ++x) {
      // At scale 2, screen pixel 5 fills columns 10 and 11.
      std::fill_n(row + static_cast<std::size_t>(x) * scale, scale,
                  colours[PrintIndexAt(screen, x, y)]);
    }
    // The block's other rows are copies of its first.
    for (int copy = 1; copy < scale; ++copy) std::copy_n(row, width, row + copy * width);
  }
  return pixels;
}

}  // namespace lokatrix
