// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cstring>

#include "screen/font.h"
#include "screen/screen.h"

namespace lokatrix {

namespace {

constexpr int kScrollBottomRow = 29;

// Rows 1-29 move up one row, pixels and characters alike; row 29 becomes
// blank and row 30 stays as it is.
void ScrollUp(Screen& screen) {
  const std::size_t row_pixels = static_cast<std::size_t>(kScreenWidth) * kCellHeight;
  Colour* pixels = screen.pixels.data();
  std::memmove(pixels, pixels + row_pixels, row_pixels * (kScrollBottomRow - 1));
  std::fill_n(pixels + row_pixels * (kScrollBottomRow - 1), row_pixels, kBlack);
  std::int16_t* cells = screen.characters.data();
  std::memmove(cells, cells + kTextColumns,
               sizeof(std::int16_t) * kTextColumns * (kScrollBottomRow - 1));
  std::fill_n(cells + kTextColumns * (kScrollBottomRow - 1), kTextColumns, kNeverPrinted);
  MarkChanged(screen, {0, 0, kScreenWidth, kCellHeight * kScrollBottomRow});
}

void NewLine(Screen& screen) {
  if (screen.position.row >= kScrollBottomRow) {
    ScrollUp(screen);
    screen.position = {kScrollBottomRow, 1};
  } else {
    screen.position = {screen.position.row + 1, 1};
  }
}

// Paints the whole cell: glyph pixels in the current colour, the rest black.
void PaintCell(Screen& screen, int row, int column, unsigned char code) {
  const auto& glyph = kGlyphs[code];
  const int left = (column - 1) * kCellWidth;
  const int top = (row - 1) * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    Colour* pixel = screen.pixels.data() + static_cast<std::size_t>(top + y) * kScreenWidth + left;
    for (int x = 0; x < kCellWidth; ++x) {
      pixel[x] = (glyph[y] & (0x80 >> x)) != 0 ? screen.colour : kBlack;
    }
  }
  screen.characters[static_cast<std::size_t>(row - 1) * kTextColumns + column - 1] = code;
  MarkChanged(screen, {left, top, left + kCellWidth, top + kCellHeight});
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

void PrintTextAt(Screen& screen, int row, int column, std::string_view cp437, bool newline) {
  SetTextPosition(screen, row, column);
  PrintText(screen, cp437, newline);
}

}  // namespace lokatrix
