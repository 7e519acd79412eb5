// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/screen.h"

#include <cstring>
#include <utility>

#include "screen/back_end.h"
#include "screen/pixel_bounds.h"

namespace lokatrix {

namespace {

// Only the pixels that are not black yet are blanked, and only they count as
// changed.
void BlankPicture(Screen& screen) {
  const PixelBox inked = InkedBox(screen);
  for (int y = inked.top; y < inked.bottom; ++y) {
    std::memset(screen.pixels.data() + static_cast<std::size_t>(y) * kScreenWidth + inked.left,
                kBlack, static_cast<std::size_t>(inked.right - inked.left));
  }
  screen.inked = {};
  screen.characters.fill(kNeverPrinted);
  screen.position = {1, 1};
  screen.last_point = {320, 240};
  MarkChanged(screen, inked);
}

}  // namespace

PixelBox TakeChangedBox(Screen& screen) {
  const PixelBox box = screen.changed;
  screen.changed = {};
  return box;
}

void SetGraphicsMode(Screen& screen) {
  if (screen.graphics_mode) return;
  screen.graphics_mode = true;
  BlankPicture(screen);
  screen.colour = kWhite;
}

// Before the graphics mode is set the display shows nothing the program
// drew, so blanking the picture also stands for blanking the start-up text.
void ClearScreen(Screen& screen) { BlankPicture(screen); }

void SetColour(Screen& screen, Colour colour) { screen.colour = colour & 0x0F; }

void SetTextPosition(Screen& screen, int row, int column) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return;
  screen.position = {row, column};
}

KeyText PollKey(Screen& screen) {
  if (screen.back_end != nullptr) screen.back_end->CollectKeys(screen.keys);
  if (!HasKey(screen.keys)) return {};
  return KeyTextOf(TakeKey(screen.keys));
}

void ResumeWaiting(Screen& screen) {
  coro::coroutine_handle<> routine = std::exchange(screen.waiting, {});
  routine.resume();
}

void EndProgram(Screen& screen) {
  screen.graphics_mode = false;
  BlankPicture(screen);
  if (screen.back_end != nullptr) screen.back_end->RestoreDisplay(screen);
}

}  // namespace lokatrix
