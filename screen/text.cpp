// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "screen/font.h"
#include "screen/pixel_bounds.h"
#include "screen/screen.h"

namespace lokatrix {

namespace {

constexpr int kScrollBottomRow = 29;

// Rows 1-29 move up one row, pixels and characters alike; row 29 becomes
// blank and row 30 stays as it is.
void ScrollUp(Screen& screen) {
  const std::size_t row_pixels = static_cast<std::size_t>(kScreenWidth) * kCellHeight;
  Colour* pixels = screen.pixels.data();
  const PixelBox changed =
      Union(ChangedBetween(screen, pixels + row_pixels, 0, kCellHeight * (kScrollBottomRow - 1)),
            ChangedBetween(screen, nullptr, kCellHeight * (kScrollBottomRow - 1), kCellHeight));
  std::memmove(pixels, pixels + row_pixels, row_pixels * (kScrollBottomRow - 1));
  std::fill_n(pixels + row_pixels * (kScrollBottomRow - 1), row_pixels, kBlack);
  std::int16_t* cells = screen.characters.data();
  std::memmove(cells, cells + kTextColumns,
               sizeof(std::int16_t) * kTextColumns * (kScrollBottomRow - 1));
  std::fill_n(cells + kTextColumns * (kScrollBottomRow - 1), kTextColumns, kNeverPrinted);
  // The ink moves up with the rows.
  if (!IsEmpty(screen.inked)) screen.inked.top = std::max(0, screen.inked.top - kCellHeight);
  MarkChanged(screen, changed);
}

void NewLine(Screen& screen) {
  if (screen.position.row >= kScrollBottomRow) {
    ScrollUp(screen);
    screen.position = {kScrollBottomRow, 1};
  } else {
    screen.position = {screen.position.row + 1, 1};
  }
}

// For every row pattern of a glyph, the eight pixels' bytes: 0xFF where the
// glyph has ink, 0 elsewhere, the leftmost pixel first in memory.
constexpr std::array<std::uint64_t, 256> MakeRowMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (int pattern = 0; pattern < 256; ++pattern) {
    std::uint64_t word = 0;
    for (int x = 0; x < kCellWidth; ++x) {
      if ((pattern & (0x80 >> x)) == 0) continue;
      const int byte = std::endian::native == std::endian::little ? x : kCellWidth - 1 - x;
      word |= std::uint64_t{0xFF} << (8 * byte);
    }
    masks[pattern] = word;
  }
  return masks;
}

constexpr std::array<std::uint64_t, 256> kRowMasks = MakeRowMasks();

// Paints the whole cell: glyph pixels in the current colour, the rest black.
// Each row of the cell is one word, stored whether or not it differs (a
// branch on it mispredicts more than the store costs); only the pixels that
// differ count as changed.
void PaintCell(Screen& screen, int row, int column, unsigned char code) {
  const auto& glyph = kGlyphs[code];
  const int left = (column - 1) * kCellWidth;
  const int top = (row - 1) * kCellHeight;
  const std::uint64_t ink = std::uint64_t{screen.colour} * 0x0101010101010101u;
  Colour* pixel = screen.pixels.data() + static_cast<std::size_t>(top) * kScreenWidth + left;
  std::uint64_t differences = 0;
  std::uint64_t ink_seen = 0;
  std::uint32_t changed_rows = 0;
  // Unrolled, every row's offsets and bit are constants.
#pragma GCC unroll 16
  for (int y = 0; y < kCellHeight; ++y, pixel += kScreenWidth) {
    const std::uint64_t wanted = kRowMasks[glyph[y]] & ink;
    const std::uint64_t difference = LoadEight(pixel) ^ wanted;
    StoreEight(pixel, wanted);
    ink_seen |= wanted;
    differences |= difference;
    changed_rows |= static_cast<std::uint32_t>(difference != 0) << y;
  }
  screen.characters[static_cast<std::size_t>(row - 1) * kTextColumns + column - 1] = code;
  if (changed_rows == 0) return;
  if (ink_seen != 0) GrowBox(screen.inked, {left, top, left + kCellWidth, top + kCellHeight});
  const int first_row = std::countr_zero(changed_rows);
  const int past_last_row = 32 - std::countl_zero(changed_rows);
  int first = 0;
  int past_last = 0;
  ChangedColumns(differences, first, past_last);
  MarkChanged(screen, {left + first, top + first_row, left + past_last, top + past_last_row});
}

void PrintCharacter(Screen& screen, unsigned char code) {
  if (screen.position.column > kTextColumns) NewLine(screen);
  PaintCell(screen, screen.position.row, screen.position.column, code);
  ++screen.position.column;
}

}  // namespace

void PrintText(Screen& screen, std::string_view cp437, bool newline) {
  const int columns_left = kTextColumns + 1 - screen.position.column;
  if (static_cast<int>(cp437.size()) > columns_left && screen.position.column > 1) {
    NewLine(screen);
  }
  for (const char code : cp437) PrintCharacter(screen, static_cast<unsigned char>(code));
  if (newline) NewLine(screen);
}

void RecordSpacesOnBlack(Screen& screen, int row, int column, int count) {
  std::fill_n(
      screen.characters.data() + static_cast<std::size_t>(row - 1) * kTextColumns + column - 1,
      count, std::int16_t{' '});
}

void PrintTextAt(Screen& screen, int row, int column, std::string_view cp437, bool newline) {
  SetTextPosition(screen, row, column);
  PrintText(screen, cp437, newline);
}

}  // namespace lokatrix
