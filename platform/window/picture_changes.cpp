// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/picture_changes.h"

#include <algorithm>
#include <cstring>

namespace lokatrix {

namespace {

// Widens box by the pixels of row y in [left, right) that differ.
void AddDifferences(const Colour* shown, const Colour* now, int y, int left, int right,
                    PixelBox& box) {
  if (std::memcmp(shown + left, now + left, static_cast<std::size_t>(right - left)) == 0) return;
  int first = left;
  while (shown[first] == now[first]) ++first;
  int last = right - 1;
  while (shown[last] == now[last]) --last;
  box = Union(box, {first, y, last + 1, y + 1});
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
