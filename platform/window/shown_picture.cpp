// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/shown_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace lokatrix {

namespace {

std::uint64_t Word(const Colour* pixels) {
  std::uint64_t word;
  std::memcpy(&word, pixels, sizeof word);
  return word;
}

// The first pixel in [left, right) that differs, or right; eight at a time.
int FirstDifference(const Colour* shown, const Colour* now, int left, int right) {
  int x = left;
  while (x + 8 <= right && Word(shown + x) == Word(now + x)) x += 8;
  while (x < right && shown[x] == now[x]) ++x;
  return x;
}

// One past the last pixel in [left, right) that differs, or left.
int LastDifference(const Colour* shown, const Colour* now, int left, int right) {
  int x = right;
  while (x - 8 >= left && Word(shown + x - 8) == Word(now + x - 8)) x -= 8;
  while (x > left && shown[x - 1] == now[x - 1]) --x;
  return x;
}

// Columns are compared eight at a time, in spans from the changed box's
// left edge.
constexpr int kSpanColumns = 8;

// Equal spans that part one text row's differences into two boxes:
// converting, scaling and sending the 32 equal columns between them would
// cost more than the extra box.
constexpr int kPartingSpans = 4;

using DifferingSpans = std::array<bool, kScreenWidth / kSpanColumns + 1>;

// Marks the spans of [left, right) where rows [top, bottom) differ.
void MarkDifferingSpans(const ShownPicture& shown, const Screen& screen, int top, int bottom,
                        int left, int right, DifferingSpans& differs) {
  for (int y = top; y < bottom; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
    const Colour* was = &shown[row];
    const Colour* now = &screen.pixels[row];
    int x = left;
    for (std::size_t span = 0; x + kSpanColumns <= right; ++span, x += kSpanColumns) {
      if (Word(was + x) != Word(now + x)) differs[span] = true;
    }
    if (FirstDifference(was, now, x, right) < right) {
      differs[static_cast<std::size_t>((x - left) / kSpanColumns)] = true;
    }
  }
}

// The box of the pixels that differ in rows [top, bottom) and columns
// [left, right); at least one does.
PixelBox BoxOfDifferences(const ShownPicture& shown, const Screen& screen, int top, int bottom,
                          int left, int right) {
  PixelBox box;
  for (int y = top; y < bottom; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
    const int first = FirstDifference(&shown[row], &screen.pixels[row], left, right);
    if (first == right) continue;
    const int last = LastDifference(&shown[row], &screen.pixels[row], first, right);
    box = Union(box, {first, y, last, y + 1});
  }
  return box;
}

// Adds the boxes of rows [top, bottom) in [left, right), one for each group
// of differing spans.
void AddBoxesOfBand(const ShownPicture& shown, const Screen& screen, int top, int bottom, int left,
                    int right, std::vector<PixelBox>& boxes) {
  DifferingSpans differs{};
  MarkDifferingSpans(shown, screen, top, bottom, left, right, differs);
  const int spans = (right - left + kSpanColumns - 1) / kSpanColumns;
  int span = 0;
  for (;;) {
    while (span < spans && !differs[static_cast<std::size_t>(span)]) ++span;
    if (span == spans) return;
    const int first = span;
    int end = span + 1;
    for (int equal = 0; span < spans && equal < kPartingSpans; ++span) {
      if (differs[static_cast<std::size_t>(span)]) {
        end = span + 1;
        equal = 0;
      } else {
        ++equal;
      }
    }
    boxes.push_back(BoxOfDifferences(shown, screen, top, bottom, left + first * kSpanColumns,
                                     std::min(left + end * kSpanColumns, right)));
  }
}

}  // namespace

std::vector<PixelBox> DifferingBoxes(const ShownPicture& shown, const Screen& screen,
                                     PixelBox changed) {
  changed = {std::max(changed.left, 0), std::max(changed.top, 0),
             std::min(changed.right, kScreenWidth), std::min(changed.bottom, kScreenHeight)};
  std::vector<PixelBox> boxes;
  if (IsEmpty(changed)) return boxes;
  for (int band = changed.top / kCellHeight * kCellHeight; band < changed.bottom;
       band += kCellHeight) {
    AddBoxesOfBand(shown, screen, std::max(band, changed.top),
                   std::min(band + kCellHeight, changed.bottom), changed.left, changed.right,
                   boxes);
  }
  return boxes;
}

void CopyShown(const Screen& screen, PixelBox box, ShownPicture& shown) {
  for (int y = box.top; y < box.bottom; ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * kScreenWidth + box.left;
    std::memcpy(&shown[start], &screen.pixels[start],
                static_cast<std::size_t>(box.right - box.left));
  }
}

}  // namespace lokatrix
