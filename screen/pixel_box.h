// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The one type for a region of the picture that changed: the screen
// services collect it as they draw, and the window and the page show it.

namespace lokatrix {

// A box of whole pixels: left and top inside it, right and bottom just past
// it. It is empty when it has no width or no height.
struct PixelBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

inline bool IsEmpty(PixelBox box) { return box.left >= box.right || box.top >= box.bottom; }

// Grows box to hold add; an empty box adds nothing. Inline and field by
// field, because boxes grow after almost every drawing, and a box stored as
// a whole and read back field by field (or the other way round) stalls the
// processor.
inline void GrowBox(PixelBox& box, PixelBox add) {
  if (IsEmpty(add)) return;
  if (IsEmpty(box)) {
    box.left = add.left;
    box.top = add.top;
    box.right = add.right;
    box.bottom = add.bottom;
    return;
  }
  box.left = add.left < box.left ? add.left : box.left;
  box.top = add.top < box.top ? add.top : box.top;
  box.right = add.right > box.right ? add.right : box.right;
  box.bottom = add.bottom > box.bottom ? add.bottom : box.bottom;
}

// The smallest box that holds both.
inline PixelBox Union(PixelBox a, PixelBox b) {
  GrowBox(a, b);
  return a;
}

}  // namespace lokatrix
