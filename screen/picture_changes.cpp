// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/picture_changes.h"

#include <algorithm>
#include <array>
#include <bit>

namespace lokatrix {

// The difference must not be zero, or neither search would stop inside the array. Bytes 0 0 5 0 7
// 0 0 0 give first 2 and past_last 5.
void ChangedColumns(std::uint64_t difference, int& first, int& past_last) {
  const auto bytes = std::bit_cast<std::array<std::uint8_t, 8>>(difference);
  first = 0;
  while (bytes[first] == 0) ++first;
  past_last = 8;
  while (bytes[past_last - 1] == 0) --past_last;
}

// The array after starts at row top, not at the screen's first row; null stands for an all-black
// picture. The box's right and bottom lie one past the last changed pixel.
PixelBox ChangedBetween(const Screen& screen, const Colour* after, int top, int rows) {
  constexpr int kWords = kScreenWidth / 8;
  // Every row's differences are gathered column by column, so that the
  // leftmost and rightmost changed pixels are found once at the end.
  std::array<std::uint64_t, kWords> columns{};
  int first_row = -1;
  int last_row = -1;
  for (int y = top; y < top + rows; ++y) {
    const Colour* before = screen.pixels.data() + static_cast<std::size_t>(y) * kScreenWidth;
    const Colour* now =
        after == nullptr ? nullptr : after + static_cast<std::size_t>(y - top) * kScreenWidth;
    std::uint64_t any = 0;
    for (int w = 0; w < kWords; ++w) {
      // The exclusive or leaves a non-zero byte exactly where the two pixels differ.
      const std::uint64_t difference =
          LoadEight(before + 8 * w) ^ (now == nullptr ? 0 : LoadEight(now + 8 * w));
      columns[w] |= difference;
      any |= difference;
    }
    if (any == 0) continue;
    if (first_row < 0) first_row = y;
    last_row = y;
  }
  // Besides reporting no change, this return guarantees a non-zero word for the unbounded searches
  // below.
  if (first_row < 0) return {};
  int left_word = 0;
  while (columns[left_word] == 0) ++left_word;
  int right_word = kWords - 1;
  while (columns[right_word] == 0) --right_word;
  int first = 0;
  int past_last = 0;
  ChangedColumns(columns[left_word], first, past_last);
  const int left = 8 * left_word + first;
  // A lone change at x = 19 is byte 3 of word 2: left is 16 + 3 = 19 and right is 16 + 4 = 20.
  ChangedColumns(columns[right_word], first, past_last);
  return {left, first_row, 8 * right_word + past_last, last_row + 1};
}

namespace {

constexpr int kRowWords = kScreenWidth / 8;

const Colour* RowOf(const Screen& screen, int y) {
  return screen.pixels.data() + static_cast<std::size_t>(y) * kScreenWidth;
}

bool RowIsBlack(const Screen& screen, int y) {
  const Colour* row = RowOf(screen, y);
  std::uint64_t any = 0;
  for (int w = 0; w < kRowWords; ++w) any |= LoadEight(row + 8 * w);
  return any == 0;
}

}  // namespace

PixelBox InkedBox(const Screen& screen) {
  int top = 0;
  while (top < kScreenHeight && RowIsBlack(screen, top)) ++top;
  // Past this return some row has ink, so the search from the bottom must stop.
  if (top == kScreenHeight) return {};
  int bottom = kScreenHeight;
  while (RowIsBlack(screen, bottom - 1)) --bottom;
  // Word by word from each side, each row only as far as the bounds found
  // so far; the bytes of the word decide the pixel.
  int left_word = kRowWords;
  std::uint64_t left_bits = 0;
  int right_word = -1;
  std::uint64_t right_bits = 0;
  for (int y = top; y < bottom; ++y) {
    const Colour* row = RowOf(screen, y);
    // The word at the bound itself is read again, since this row may have ink further left within
    // it.
    for (int w = 0; w <= std::min(left_word, kRowWords - 1); ++w) {
      const std::uint64_t word = LoadEight(row + 8 * w);
      if (word == 0) continue;
      // A word further left replaces the bits; the same word merges them. In word 3, byte 5 from
      // one row and byte 2 from another give left 24 + 2 = 26.
      left_bits = w == left_word ? left_bits | word : word;
      left_word = w;
      break;
    }
    for (int w = kRowWords - 1; w >= std::max(right_word, 0); --w) {
      const std::uint64_t word = LoadEight(row + 8 * w);
      if (word == 0) continue;
      right_bits = w == right_word ? right_bits | word : word;
      right_word = w;
      break;
    }
  }
  int first = 0;
  int past_last = 0;
  ChangedColumns(left_bits, first, past_last);
  const int left = 8 * left_word + first;
  ChangedColumns(right_bits, first, past_last);
  return {left, top, 8 * right_word + past_last, bottom};
}

}  // namespace lokatrix
