// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: placing and drawing the picture into a window or canvas of any
// size from 1 x 1 to 32767 x 32767 (platform/scaling). Each input gives the
// size, the scaling, a box of the screen and a pattern for its pixels. At
// every size the placement must lie inside the space, centred, in whole
// blocks or at 4:3, and its layout's taps and boxes inside the picture; at
// sizes of moderate area (up to 800 x 600 and the like) the box is also drawn, and every pixel of
// the box the layout reports must be drawn with its screen pixel's colour where no blending falls
// on it, and nothing outside that box.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/scaling/picture_scaling.h"
#include "tests/fuzz/fuzz_require.h"

namespace {

using namespace lokatrix;

// The checks run once per pixel; coverage of their comparisons would only
// slow the fuzzer down.
#define LOKATRIX_UNCOUNTED __attribute__((no_sanitize("coverage")))

// A window pixel no drawing makes: the palette is opaque.
constexpr Argb kUntouched = 0x00ABCDEF;

// The most window pixels drawn: 2^19, room for 800 x 600, a few
// milliseconds with the sanitizers.
constexpr long kMostDrawnArea = 1L << 19;

struct Input {
  int width;
  int height;
  Scaling scaling;
  PixelBox box;
  int pitch_extra;
  std::uint8_t pattern[3];
};

std::uint16_t Word(const std::uint8_t* data) {
  return static_cast<std::uint16_t>(data[0] | data[1] << 8);
}

Input InputOf(const std::uint8_t* data) {
  Input input{};
  input.width = 1 + Word(data) % 32767;
  input.height = 1 + Word(data + 2) % 32767;
  input.scaling = (data[4] & 1) != 0 ? Scaling::kFill : Scaling::kWhole;
  input.pitch_extra = data[4] >> 5;
  const int x1 = Word(data + 5) % (kScreenWidth + 1);
  const int y1 = Word(data + 7) % (kScreenHeight + 1);
  const int x2 = Word(data + 9) % (kScreenWidth + 1);
  const int y2 = Word(data + 11) % (kScreenHeight + 1);
  input.box = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  std::copy_n(data + 13, 3, input.pattern);
  return input;
}

bool Inside(PixelBox inner, PixelBox outer) {
  return IsEmpty(inner) || (inner.left >= outer.left && inner.top >= outer.top &&
                            inner.right <= outer.right && inner.bottom <= outer.bottom);
}

void CheckPlacement(const Input& input, const PicturePlacement& placed) {
  Require(placed.width >= 1 && placed.height >= 1, "the picture has no size");
  Require(placed.left >= 0 && placed.top >= 0 && placed.left + placed.width <= input.width &&
              placed.top + placed.height <= input.height,
          "the picture reaches outside the space");
  Require(std::abs(input.width - placed.width - 2 * placed.left) <= 1 &&
              std::abs(input.height - placed.height - 2 * placed.top) <= 1,
          "the picture is not centred");
  Require(placed.scale >= 1, "a scale below 1");
  if (placed.whole) {
    Require(placed.width == kScreenWidth * placed.scale &&
                placed.height == kScreenHeight * placed.scale,
            "a whole-pixel picture is not its scale times the screen");
  } else {
    // 4:3 to within a pixel either way.
    const long across = static_cast<long>(placed.width) * kScreenHeight;
    const long down = static_cast<long>(placed.height) * kScreenWidth;
    Require(std::abs(across - down) <= kScreenWidth, "a smoothed picture is not 4:3");
    Require(placed.width >= input.width - 1 || placed.height >= input.height - 1,
            "a smoothed picture fills neither way");
  }
  const bool room_for_whole = input.width >= kScreenWidth && input.height >= kScreenHeight;
  if (input.scaling == Scaling::kWhole && room_for_whole) {
    Require(placed.whole, "whole pixels asked for and room for them, yet smoothed");
    Require(kScreenWidth * (placed.scale + 1) > input.width ||
                kScreenHeight * (placed.scale + 1) > input.height,
            "a larger whole scale would fit");
  }
}

void CheckTaps(const std::vector<Tap>& taps, int count, int source_size) {
  Require(static_cast<int>(taps.size()) == count, "not one tap per window pixel");
  for (std::size_t i = 0; i < taps.size(); ++i) {
    Require(taps[i].weight <= 256, "a blend of more than the whole");
    Require(taps[i].source + (taps[i].weight > 0 ? 1 : 0) < source_size,
            "a tap reads beyond the screen");
    Require(i == 0 || taps[i].source >= taps[i - 1].source, "taps go backwards");
  }
}

// Window columns (or rows) from first to before end, offsets in the picture.
struct Span {
  int first;
  int end;
};

// The window columns (or rows) of the picture that read screen columns from
// first to before end.
Span Reading(const PictureLayout& layout, const std::vector<Tap>& taps, int first, int end) {
  const PicturePlacement& placed = layout.placement;
  if (placed.whole) return {first * placed.scale, end * placed.scale};
  Span span{static_cast<int>(taps.size()), 0};
  for (std::size_t i = 0; i < taps.size(); ++i) {
    const int last_read = taps[i].source + (taps[i].weight > 0 ? 1 : 0);
    if (taps[i].source >= end || last_read < first) continue;
    span.first = std::min(span.first, static_cast<int>(i));
    span.end = static_cast<int>(i) + 1;
  }
  return span;
}

void CheckLayout(const PictureLayout& layout, PixelBox box) {
  const PicturePlacement& placed = layout.placement;
  if (!placed.whole) {
    CheckTaps(layout.columns, placed.width, kScreenWidth);
    CheckTaps(layout.rows, placed.height, kScreenHeight);
  }
  const PixelBox picture = {placed.left, placed.top, placed.left + placed.width,
                            placed.top + placed.height};
  const PixelBox whole = WindowBoxOf(layout, {0, 0, kScreenWidth, kScreenHeight});
  Require(whole.left == picture.left && whole.top == picture.top && whole.right == picture.right &&
              whole.bottom == picture.bottom,
          "the whole screen's box is not the picture");
  const PixelBox shown = WindowBoxOf(layout, box);
  if (IsEmpty(box)) {
    Require(IsEmpty(shown), "an empty box shows");
    return;
  }
  Require(Inside(shown, picture), "a box shows outside the picture");
  // A picture smaller than the screen skips screen pixels, so a box may show
  // nowhere; but every window pixel that reads the box must be in its box,
  // or a change there would not be redrawn.
  const Span columns = Reading(layout, layout.columns, box.left, box.right);
  const Span rows = Reading(layout, layout.rows, box.top, box.bottom);
  if (columns.first >= columns.end || rows.first >= rows.end) return;
  Require(shown.left <= placed.left + columns.first && shown.right >= placed.left + columns.end &&
              shown.top <= placed.top + rows.first && shown.bottom >= placed.top + rows.end,
          "a window pixel that shows the box lies outside its reported box");
}

LOKATRIX_UNCOUNTED std::unique_ptr<Screen> ScreenOf(const Input& input) {
  auto screen = std::make_unique<Screen>();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      screen->pixels[static_cast<std::size_t>(y) * kScreenWidth + x] = static_cast<Colour>(
          (x * (input.pattern[0] | 1) + y * input.pattern[1] + (x ^ y) * input.pattern[2]) % 16);
    }
  }
  return screen;
}

// The screen column (or row) a window pixel shows unblended, or -1 when it
// blends two.
LOKATRIX_UNCOUNTED int SourceOf(const PictureLayout& layout, const std::vector<Tap>& taps,
                                int offset) {
  if (layout.placement.whole) return offset / layout.placement.scale;
  const Tap& tap = taps[static_cast<std::size_t>(offset)];
  return tap.weight == 0 ? tap.source : -1;
}

LOKATRIX_UNCOUNTED void CheckDrawing(const Input& input, const PictureLayout& layout) {
  const std::unique_ptr<Screen> screen = ScreenOf(input);
  const std::array<Argb, 16> palette = PaletteArgb();
  const int pitch = input.width + input.pitch_extra;
  std::vector<Argb> pixels(static_cast<std::size_t>(pitch) * input.height, kUntouched);
  DrawPicture(*screen, palette, layout, input.box,
              {pixels.data(), input.width, input.height, pitch});
  const PixelBox shown = WindowBoxOf(layout, input.box);
  const PicturePlacement& placed = layout.placement;
  for (int y = 0; y < input.height; ++y) {
    const int source_y =
        y >= shown.top && y < shown.bottom ? SourceOf(layout, layout.rows, y - placed.top) : -1;
    for (int x = 0; x < pitch; ++x) {
      const Argb drawn = pixels[static_cast<std::size_t>(y) * pitch + x];
      const bool in_box = x < input.width && x >= shown.left && x < shown.right && y >= shown.top &&
                          y < shown.bottom;
      if (!in_box) {
        Require(drawn == kUntouched, "a pixel drawn outside the reported box");
        continue;
      }
      Require(drawn >> 24 == 0xFF, "a pixel in the box not drawn, or not opaque");
      const int source_x = SourceOf(layout, layout.columns, x - placed.left);
      if (source_x >= 0 && source_y >= 0)
        Require(drawn == palette[PixelAt(*screen, source_x, source_y)],
                "an unblended pixel is not its screen pixel's colour");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 16) return 0;
  const Input input = InputOf(data);
  const PicturePlacement placed = PlacePicture(input.width, input.height, input.scaling);
  CheckPlacement(input, placed);
  const PictureLayout layout = LayOutPicture(placed);
  CheckLayout(layout, input.box);
  if (static_cast<long>(input.width) * input.height <= kMostDrawnArea) CheckDrawing(input, layout);
  return 0;
}
