// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/picture_changes.h"

#include <algorithm>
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

// Widens box by the pixels of row y in [left, right) that differ.
void AddDifferences(const Colour* shown, const Colour* now, int y, int left, int right,
                    PixelBox& box) {
  const int first = FirstDifference(shown, now, left, right);
  if (first == right) return;
  box = Union(box, {first, y, LastDifference(shown, now, first, right), y + 1});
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
    PixelBox box;
    const int end = std::min(band + kCellHeight, changed.bottom);
    for (int y = std::max(band, changed.top); y < end; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
      AddDifferences(&shown[row], &screen.pixels[row], y, changed.left, changed.right, box);
    }
    if (!IsEmpty(box)) boxes.push_back(box);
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
