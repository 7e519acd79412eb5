// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/picture_changes.h"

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

// Equal columns that part one text row's differences into two boxes:
// converting, scaling and sending the equal pixels between them would cost
// more than the extra box.
constexpr int kPartingColumns = 32;

using DifferingColumns = std::array<bool, kScreenWidth>;

// Marks the columns in [left, right) where rows [top, bottom) differ.
void MarkDifferingColumns(const ShownPicture& shown, const Screen& screen, int top, int bottom,
                          int left, int right, DifferingColumns& differs) {
  for (int y = top; y < bottom; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
    const Colour* was = &shown[row];
    const Colour* now = &screen.pixels[row];
    for (int x = FirstDifference(was, now, left, right); x < right;
         x = FirstDifference(was, now, x + 1, right)) {
      differs[static_cast<std::size_t>(x)] = true;
    }
  }
}

// The box of columns [left, right) and of the rows in [top, bottom) that
// differ there; at least one does.
PixelBox BoxOfColumns(const ShownPicture& shown, const Screen& screen, int top, int bottom,
                      int left, int right) {
  const auto differs = [&](int y) {
    const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
    return FirstDifference(&shown[row], &screen.pixels[row], left, right) < right;
  };
  while (!differs(top)) ++top;
  while (!differs(bottom - 1)) --bottom;
  return {left, top, right, bottom};
}

// Adds the boxes of rows [top, bottom) in [left, right), one for each group
// of differing columns.
void AddBoxesOfBand(const ShownPicture& shown, const Screen& screen, int top, int bottom, int left,
                    int right, std::vector<PixelBox>& boxes) {
  DifferingColumns differs{};
  MarkDifferingColumns(shown, screen, top, bottom, left, right, differs);
  int x = left;
  for (;;) {
    while (x < right && !differs[static_cast<std::size_t>(x)]) ++x;
    if (x == right) return;
    const int first = x;
    int end = x + 1;
    for (int equal = 0; x < right && equal < kPartingColumns; ++x) {
      if (differs[static_cast<std::size_t>(x)]) {
        end = x + 1;
        equal = 0;
      } else {
        ++equal;
      }
    }
    boxes.push_back(BoxOfColumns(shown, screen, top, bottom, first, end));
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
