// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/pixel_bounds.h"

#include <algorithm>
#include <array>
#include <bit>

namespace lokatrix {

// Finds the tight box around pixels that differ from another picture or are not black, reading
// eight one-byte pixels per 64-bit word. Both searches OR words down the rows, so a nonzero byte
// marks a column touched in some row, and ChangedColumns turns the outermost nonzero words into
// exact pixel columns. Each search returns an empty box first if it found nothing, because
// ChangedColumns needs a nonzero word.
void ChangedColumns(std::uint64_t difference, int& first, int& past_last) {
  // The pixel first in memory is the word's lowest byte on a little-endian
  // processor and its highest on a big-endian one.
  const int low = std::countr_zero(difference) / 8;
  const int high = 7 - std::countl_zero(difference) / 8;
  // For 0x00000000FFFF0000 low is 2 and high is 3: pixels 2 to 4 (exclusive) on little-endian, 4
  // to 6 on big-endian.
  if constexpr (std::endian::native == std::endian::little) {
    first = low;
    past_last = high + 1;
  } else {
    first = 7 - high;
    past_last = 8 - low;
  }
}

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
    // Kept apart from columns, which still holds earlier rows' differences and so cannot tell
    // whether this row changed.
    std::uint64_t any = 0;
    for (int w = 0; w < kWords; ++w) {
      const std::uint64_t difference =
          LoadEight(before + 8 * w) ^ (now == nullptr ? 0 : LoadEight(now + 8 * w));
      columns[w] |= difference;
      any |= difference;
    }
    if (any == 0) continue;
    if (first_row < 0) first_row = y;
    last_row = y;
  }
  // Past this check some column word is nonzero, which is what stops the two unchecked scans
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
  ChangedColumns(columns[right_word], first, past_last);
  return {left, first_row, 8 * right_word + past_last, last_row + 1};
}

namespace {

const Colour* RowOf(const Screen& screen, int y) {
  return screen.pixels.data() + static_cast<std::size_t>(y) * kScreenWidth;
}

}  // namespace

PixelBox InkedBox(const Screen& screen) {
  const PixelBox bound = screen.inked;
  if (IsEmpty(bound)) return {};
  const auto row_has_ink = [&](int y) {
    const Colour* row = RowOf(screen, y);
    std::uint64_t any = 0;
    int x = bound.left;
    // Whole words first, then single pixels, so nothing outside the bound is read: a width of 20
    // takes two words and four pixels.
    for (; x + 8 <= bound.right; x += 8) any |= LoadEight(row + x);
    for (; x < bound.right; ++x) any |= row[x];
    return any != 0;
  };
  int top = bound.top;
  while (top < bound.bottom && !row_has_ink(top)) ++top;
  if (top == bound.bottom) return {};
  // Row top has ink, so this scan stops at top + 1 at the latest.
  int bottom = bound.bottom;
  while (!row_has_ink(bottom - 1)) --bottom;
  // Eight columns at a time from each side, down every row that has ink.
  const auto columns_ink = [&](int x) {
    std::uint64_t any = 0;
    for (int y = top; y < bottom; ++y) any |= LoadEight(RowOf(screen, y) + x);
    return any;
  };
  const int last_start = kScreenWidth - 8;
  // A load starting past column 632 would run beyond the row. A bound.left of 636 therefore starts
  // at 632, and first counts from there.
  int left = std::min(bound.left, last_start);
  std::uint64_t ink = columns_ink(left);
  while (ink == 0) ink = columns_ink(left = std::min(left + 8, last_start));
  int first = 0;
  int past_last = 0;
  ChangedColumns(ink, first, past_last);
  left += first;
  int right = std::max(bound.right - 8, 0);
  ink = columns_ink(right);
  while (ink == 0) ink = columns_ink(right = std::max(right - 8, 0));
  ChangedColumns(ink, first, past_last);
  right += past_last;
  return {left, top, right, bottom};
}

}  // namespace lokatrix
