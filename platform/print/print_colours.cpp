// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/print/print_colours.h"

#include <cstdint>

#include "screen/font.h"

namespace lokatrix {

const std::array<Rgb, 16> kPrintPalette = {{
    {0xFF, 0xFF, 0xFF},  // black: the paper
    {0x00, 0x00, 0xAA},
    {0x00, 0x80, 0x00},
    {0x00, 0x80, 0x80},
    {0xCC, 0x00, 0x00},  // red: the distances from P
    {0x99, 0x00, 0x99},
    {0x88, 0x44, 0x00},
    {0x55, 0x55, 0x55},
    {0x99, 0x99, 0x99},  // dark grey: the box, light on paper as on screen
    {0x00, 0x44, 0xDD},  // light blue: the axes
    {0x00, 0x99, 0x00},
    {0x00, 0x99, 0x99},
    {0xEE, 0x33, 0x33},
    {0xCC, 0x00, 0xCC},
    {0xEE, 0x88, 0x00},  // yellow: the highlighted length, orange on paper
    {0x00, 0x00, 0x00},  // white: ink
}};

Colour PrintIndexAt(const Screen& screen, int x, int y) {
  const Colour colour = PixelAt(screen, x, y);
  if (colour == kBlack) return colour;
  const std::int16_t code = CharacterAt(screen, y / kCellHeight + 1, x / kCellWidth + 1);
  if (code == kNeverPrinted) return colour;
  const std::uint8_t glyph_row = kGlyphs[code & 0xFF][y % kCellHeight];
  return (glyph_row >> (7 - x % kCellWidth) & 1) != 0 ? kWhite : colour;
}

}  // namespace lokatrix
