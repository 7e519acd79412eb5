// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: the screen services. Each input is a sequence of calls
// (colours, text positions, prints with and without newlines, lines,
// rectangles, step lines, clears), each followed by checks of the grid and
// the pixels:
// - every pixel is a colour 0-15; the text position stays on the grid (column
//   81 waiting after the last); every cell holds a code or "never printed";
// - every pixel that changed lies in the changed box the screen reports;
// - a printed text stands in its cells: codes and glyphs in the current colour;
// - a newline on rows 29 and 30 moves pixel rows 0-463 up 16, blanks row 29
//   and keeps row 30; elsewhere it changes no pixel;
// - a line or rectangle changes pixels only within its box, to its colour, and
//   colours its corners that are on the screen.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "screen/font.h"
#include "screen/screen.h"
#include "tests/fuzz/fuzz_require.h"

// The checks look at every pixel; they are no part of what is fuzzed, so
// the fuzzer does not trace their comparisons.
#define LOKATRIX_UNTRACED __attribute__((no_sanitize("coverage")))

namespace {

using namespace lokatrix;

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t next = 0;

  bool Empty() const { return next >= size; }
  std::uint8_t Byte() { return next < size ? data[next++] : 0; }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
};

// Mostly quarter pixels around the screen; now and then any single at all,
// infinities and NaN included.
float Coordinate(Input& in) {
  if ((in.Byte() & 7) == 0) {
    std::uint32_t bits = in.Word() | static_cast<std::uint32_t>(in.Word()) << 16;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  return static_cast<float>(static_cast<std::int16_t>(in.Word())) / 8.0f;
}

ScreenPoint Point(Input& in) { return {Coordinate(in), Coordinate(in)}; }

using Pixels = std::array<Colour, kScreenWidth * kScreenHeight>;

// The pixels outside box are as they were before.
LOKATRIX_UNTRACED void CheckOutsideUnchanged(const Pixels& before, const Screen& screen,
                                             PixelBox box, const char* what) {
  const auto same = [&](int x, int y, int count) {
    const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + x;
    return count <= 0 || std::memcmp(&before[at], &screen.pixels[at], count) == 0;
  };
  if (IsEmpty(box)) {
    Require(same(0, 0, kScreenWidth * kScreenHeight), what);
    return;
  }
  Require(same(0, 0, box.top * kScreenWidth), what);
  Require(same(0, box.bottom, (kScreenHeight - box.bottom) * kScreenWidth), what);
  for (int y = box.top; y < box.bottom; ++y) {
    Require(same(0, y, box.left) && same(box.right, y, kScreenWidth - box.right), what);
  }
}

// Every pixel that differs from `before` lies in box and passes `allowed`;
// box lies on the screen.
template <typename Allowed>
LOKATRIX_UNTRACED void CheckChanges(const Pixels& before, const Screen& screen, PixelBox box,
                                    Allowed allowed, const char* what) {
  CheckOutsideUnchanged(before, screen, box, what);
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + x;
      if (before[at] != screen.pixels[at]) Require(allowed(x, y, screen.pixels[at]), what);
    }
  }
}

// The pixels in box (the only ones changed) and everything else the screen
// keeps.
LOKATRIX_UNTRACED void CheckState(const Screen& screen, PixelBox box) {
  Require(screen.position.row >= 1 && screen.position.row <= kTextRows, "text row on the grid");
  Require(screen.position.column >= 1 && screen.position.column <= kTextColumns + 1,
          "text column on the grid");
  Require(screen.colour <= 15, "current colour 0-15");
  for (const std::int16_t code : screen.characters)
    Require(code >= kNeverPrinted && code <= 255, "cell code");
  // Eight pixels at a time, over the whole rows of the box.
  std::uint64_t bits = 0;
  const std::size_t first = static_cast<std::size_t>(box.top) * kScreenWidth;
  const std::size_t last = static_cast<std::size_t>(box.bottom) * kScreenWidth;
  for (std::size_t at = first; at < last; at += sizeof bits) {
    std::uint64_t eight;
    std::memcpy(&eight, &screen.pixels[at], sizeof eight);
    bits |= eight;
  }
  Require((bits & 0xF0F0F0F0F0F0F0F0u) == 0, "pixel colour 0-15");
}

// True when count pixels from pixel are all black.
LOKATRIX_UNTRACED bool AllBlack(const Colour* pixel, std::size_t count) {
  static const Pixels black{};
  return std::memcmp(pixel, black.data(), count) == 0;
}

LOKATRIX_UNTRACED bool CellShows(const Screen& screen, int row, int column, unsigned char code,
                                 Colour colour) {
  if (CharacterAt(screen, row, column) != code) return false;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const bool ink = (kGlyphs[code][y] & (0x80 >> x)) != 0;
      const Colour pixel =
          PixelAt(screen, (column - 1) * kCellWidth + x, (row - 1) * kCellHeight + y);
      if (pixel != (ink ? colour : kBlack)) return false;
    }
  }
  return true;
}

void Print(Screen& screen, Input& in) {
  const std::size_t length = in.Byte() % 100;
  std::string text;
  for (std::size_t i = 0; i < length && !in.Empty(); ++i)
    text.push_back(static_cast<char>(in.Byte()));
  PrintText(screen, text, false);
  // The text's end stands just before the position, on its row.
  const int column = screen.position.column;
  const int shown = std::min<int>(static_cast<int>(text.size()), column - 1);
  for (int i = 0; i < shown; ++i) {
    const auto code = static_cast<unsigned char>(text[text.size() - shown + i]);
    Require(CellShows(screen, screen.position.row, column - shown + i, code, screen.colour),
            "printed text in its cells");
  }
}

void NewLine(Screen& screen, const Pixels& before) {
  const std::array<std::int16_t, kTextRows* kTextColumns> cells = screen.characters;
  const TextPosition from = screen.position;
  PrintText(screen, "", true);
  if (from.row < 29) {
    Require(screen.position.row == from.row + 1 && screen.position.column == 1, "newline moves on");
    Require(screen.pixels == before, "newline without scrolling keeps the picture");
    return;
  }
  Require(screen.position.row == 29 && screen.position.column == 1, "scroll ends on row 29");
  const std::size_t row = static_cast<std::size_t>(kScreenWidth) * kCellHeight;
  Require(std::memcmp(&screen.pixels[0], &before[row], row * 28) == 0, "rows move up");
  Require(AllBlack(&screen.pixels[row * 28], row), "row 29 blank");
  Require(std::memcmp(&screen.pixels[row * 29], &before[row * 29], row) == 0, "row 30 kept");
  for (int r = 1; r <= 28; ++r) {
    for (int c = 1; c <= kTextColumns; ++c)
      Require(CharacterAt(screen, r, c) == cells[r * kTextColumns + c - 1], "cells move up");
  }
}

// The whole-pixel box of two points, or none when a coordinate is not a
// number; large coordinates are clamped, as lines are.
bool RoundedBox(ScreenPoint p, ScreenPoint q, PixelBox& box, int& px, int& py, int& qx, int& qy) {
  if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(q.x) || std::isnan(q.y)) return false;
  const auto round = [](float v) {
    return static_cast<long long>(std::clamp(std::nearbyint(static_cast<double>(v)), -1e9, 1e9));
  };
  const auto clamp = [](long long v, int size) {
    return static_cast<int>(std::clamp<long long>(v, -1, size));
  };
  px = clamp(round(p.x), kScreenWidth);
  py = clamp(round(p.y), kScreenHeight);
  qx = clamp(round(q.x), kScreenWidth);
  qy = clamp(round(q.y), kScreenHeight);
  box = {std::max(std::min(px, qx), 0), std::max(std::min(py, qy), 0),
         std::min(std::max(px, qx) + 1, kScreenWidth),
         std::min(std::max(py, qy) + 1, kScreenHeight)};
  return true;
}

bool OnScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

void Line(Screen& screen, Input& in, const Pixels& before) {
  const ScreenPoint p = Point(in);
  const ScreenPoint q = Point(in);
  const Colour colour = in.Byte() & 0x0F;
  DrawLine(screen, p, q, colour);
  Require(std::memcmp(&screen.last_point, &q, sizeof q) == 0, "last point is the line's end");
  PixelBox box;
  int px, py, qx, qy;
  if (!RoundedBox(p, q, box, px, py, qx, qy)) {
    Require(screen.pixels == before, "a line through no number draws nothing");
    return;
  }
  CheckChanges(
      before, screen, box, [&](int, int, Colour c) { return c == colour; }, "line pixels");
  if (OnScreen(px, py)) Require(PixelAt(screen, px, py) == colour, "line's first end");
  if (OnScreen(qx, qy)) Require(PixelAt(screen, qx, qy) == colour, "line's second end");
}

void Rectangle(Screen& screen, Input& in, const Pixels& before) {
  const ScreenPoint p = Point(in);
  const ScreenPoint q = Point(in);
  const Colour colour = in.Byte() & 0x0F;
  DrawRectangle(screen, p, q, colour);
  PixelBox box;
  int px, py, qx, qy;
  if (!RoundedBox(p, q, box, px, py, qx, qy)) return;
  CheckChanges(
      before, screen, box,
      [&](int x, int y, Colour c) {
        return c == colour && (x == px || x == qx || y == py || y == qy);
      },
      "rectangle outline");
  for (const auto& [x, y] : {std::pair{px, py}, {qx, py}, {px, qy}, {qx, qy}}) {
    if (OnScreen(x, y)) Require(PixelAt(screen, x, y) == colour, "rectangle corner");
  }
}

LOKATRIX_UNTRACED void Blank(const Screen& screen, const char* what) {
  Require(AllBlack(screen.pixels.data(), screen.pixels.size()), what);
  Require(std::all_of(screen.characters.begin(), screen.characters.end(),
                      [](std::int16_t c) { return c == kNeverPrinted; }),
          what);
  Require(screen.position.row == 1 && screen.position.column == 1, what);
  Require(screen.last_point.x == 320 && screen.last_point.y == 240, what);
}

void Step(Screen& screen, Input& in, Pixels& before) {
  const std::uint8_t call = in.Byte() % 10;
  switch (call) {
    case 0: {
      const Colour colour = in.Byte();
      SetColour(screen, colour);
      Require(screen.colour == (colour & 0x0F), "colour set");
      break;
    }
    case 1: {
      const TextPosition from = screen.position;
      const int row = static_cast<std::int8_t>(in.Byte());
      const int column = static_cast<std::int8_t>(in.Byte());
      SetTextPosition(screen, row, column);
      const bool valid = row >= 1 && row <= kTextRows && column >= 1 && column <= kTextColumns;
      const TextPosition want = valid ? TextPosition{row, column} : from;
      Require(screen.position.row == want.row && screen.position.column == want.column,
              "text position set");
      break;
    }
    case 2:
    case 3:
      Print(screen, in);
      break;
    case 4:
      NewLine(screen, before);
      break;
    case 5:
      Line(screen, in, before);
      break;
    case 6:
      Rectangle(screen, in, before);
      break;
    case 7: {
      const float dx1 = Coordinate(in), dy1 = Coordinate(in), dx2 = Coordinate(in),
                  dy2 = Coordinate(in);
      DrawStepLine(screen, dx1, dy1, dx2, dy2);
      break;
    }
    case 8:
      ClearScreen(screen);
      Blank(screen, "cleared screen");
      break;
    default: {
      const bool was_graphics = screen.graphics_mode;
      const TextPosition from = screen.position;
      SetGraphicsMode(screen);
      if (!was_graphics) {
        Blank(screen, "graphics mode starts blank");
        Require(screen.colour == kWhite, "graphics mode starts white");
      } else {
        Require(screen.pixels == before && screen.position.row == from.row &&
                    screen.position.column == from.column,
                "graphics mode again changes nothing");
      }
      break;
    }
  }
  const PixelBox changed = TakeChangedBox(screen);
  Require(changed.left >= 0 && changed.top >= 0 && changed.right <= kScreenWidth &&
              changed.bottom <= kScreenHeight,
          "changed box on the screen");
  CheckOutsideUnchanged(before, screen, changed, "changed pixel outside the changed box");
  CheckState(screen, changed);
  for (int y = changed.top; y < changed.bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth + changed.left;
    std::memcpy(&before[at], &screen.pixels[at], changed.right - changed.left);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Screen screen;
  static Pixels before;
  screen = Screen{};
  TakeChangedBox(screen);
  before = screen.pixels;
  Input in{data, size};
  for (int calls = 0; !in.Empty() && calls < 100; ++calls) Step(screen, in, before);
  return 0;
}
