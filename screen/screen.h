// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "screen/keyboard.h"
#include "screen/pixel_box.h"
#include "screen/task.h"

// The 640x480, 16-colour graphics screen with its 80x30 grid of 8x16
// character cells, and the services the program draws and reads keys with.
// Everything the program shows goes through these functions; the front ends
// (the window, the headless player, the web page, the worksheet maker) only
// look at the finished picture.

namespace lokatrix {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kTextRows = 30;
inline constexpr int kTextColumns = 80;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

// An index 0-15 of the standard 16-colour palette.
using Colour = std::uint8_t;
inline constexpr Colour kBlack = 0;
inline constexpr Colour kRed = 4;
inline constexpr Colour kLightGrey = 7;
inline constexpr Colour kDarkGrey = 8;
inline constexpr Colour kLightBlue = 9;
inline constexpr Colour kYellow = 14;
inline constexpr Colour kWhite = 15;

// A pixel position, x from the left and y from the top, rounded to whole
// pixels only when drawn.
struct ScreenPoint {
  float x;
  float y;
};

// Row 1 to kTextRows and column 1 to kTextColumns of the character grid. The
// column after the last means the position waits at the end of the row: the
// next character first moves on to the next row.
struct TextPosition {
  int row;
  int column;
};

// What a cell of the character grid last showed.
inline constexpr std::int16_t kNeverPrinted = -1;

class DisplayBackEnd;

struct Screen {
  // Colour index of every pixel, row by row.
  std::array<Colour, kScreenWidth * kScreenHeight> pixels{};
  // The code page 437 code last printed in each cell, row by row; it scrolls
  // with the pixels.
  std::array<std::int16_t, kTextRows * kTextColumns> characters;
  Colour colour = kLightGrey;
  TextPosition position{1, 1};
  ScreenPoint last_point{320, 240};
  bool graphics_mode = false;
  // Grows with every change of the picture, and only then, so a window
  // presents a frame only when there is something new to show.
  std::uint64_t picture_version = 0;
  // The bounds of the pixels that changed since a front end last took it
  // with TakeChangedBox; a drawing that leaves every pixel as it was adds
  // nothing.
  PixelBox changed;
  // Holds every pixel that is not black (and perhaps some that are), so
  // that clearing looks for ink only inside it. Kept by the drawing
  // services, which are the only writers of pixels.
  PixelBox inked;
  KeyBuffer keys;
  // Where the picture is shown and keys come from; none in plain tests.
  DisplayBackEnd* back_end = nullptr;
  // The routine suspended in WaitForKey, which ResumeWaiting resumes; none
  // while the program runs.
  coro::coroutine_handle<> waiting;

  Screen() { characters.fill(kNeverPrinted); }
};

inline Colour PixelAt(const Screen& screen, int x, int y) {
  return screen.pixels[static_cast<std::size_t>(y) * kScreenWidth + x];
}

// Code page 437 code last printed at (row, column), or kNeverPrinted.
inline std::int16_t CharacterAt(const Screen& screen, int row, int column) {
  return screen.characters[static_cast<std::size_t>(row - 1) * kTextColumns + column - 1];
}

// Records that the pixels in box changed: grows the changed box and the
// picture version. An empty box changes neither.
inline void MarkChanged(Screen& screen, PixelBox box) {
  if (IsEmpty(box)) return;
  GrowBox(screen.changed, box);
  ++screen.picture_version;
}

// The box changed since the last call, which a front end then shows; the
// screen starts collecting anew.
PixelBox TakeChangedBox(Screen& screen);

void SetGraphicsMode(Screen& screen);
void ClearScreen(Screen& screen);
void SetColour(Screen& screen, Colour colour);
void SetTextPosition(Screen& screen, int row, int column);

// Prints code page 437 text at the text position in the current colour,
// wrapping after the last column; below the row above the last, every row
// but the last scrolls up.
void PrintText(Screen& screen, std::string_view cp437, bool newline);

// Puts the text position at (row, column), then prints as PrintText does.
void PrintTextAt(Screen& screen, int row, int column, std::string_view cp437, bool newline);

// Records spaces in `count` cells from (row, column) on the same row, as
// printing them would, for cells that are black already: nothing is painted
// and the text position stays.
void RecordSpacesOnBlack(Screen& screen, int row, int column, int count);

// Lines and rectangle outlines, one pixel wide, clipped to the screen; the
// current colour is used when no colour is given. The last point becomes q.
void DrawLine(Screen& screen, ScreenPoint p, ScreenPoint q, Colour colour);
void DrawLine(Screen& screen, ScreenPoint p, ScreenPoint q);
void DrawRectangle(Screen& screen, ScreenPoint p, ScreenPoint q, Colour colour);
void DrawRectangle(Screen& screen, ScreenPoint p, ScreenPoint q);

// A line from the last point + (dx1, dy1) to that end + (dx2, dy2), in the
// current colour; the last point becomes the second end.
void DrawStepLine(Screen& screen, float dx1, float dy1, float dx2, float dy2);

// The key waiting longest, as key text, or the empty text; never waits.
KeyText PollKey(Screen& screen);

// The wait for a key: co_await WaitForKey(screen) goes on at once when a
// key is waiting, without taking it; else it suspends the routine, with its
// callers, and the program returns to the front end, which shows the screen,
// waits for a key in its own way and then calls ResumeWaiting. A front end
// that is closed meanwhile destroys the suspended program instead.
struct KeyWait {
  Screen& screen;
  bool await_ready() const noexcept { return HasKey(screen.keys); }
  void await_suspend(coro::coroutine_handle<> routine) noexcept { screen.waiting = routine; }
  void await_resume() const noexcept {}
};

inline KeyWait WaitForKey(Screen& screen) { return KeyWait{screen}; }

// Whether the program waits for a key, suspended in WaitForKey.
inline bool IsWaiting(const Screen& screen) { return static_cast<bool>(screen.waiting); }

// Resumes the routine waiting for a key, once the front end has put one in
// screen.keys; it runs until the program waits again or ends.
void ResumeWaiting(Screen& screen);

// Restores the display found at start, which leaves a cleared screen; the
// cycle then returns, which ends the program with exit status 0.
void EndProgram(Screen& screen);

}  // namespace lokatrix
