// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scaling/picture_scaling.h"

#include <algorithm>
#include <cstring>

#include "screen/palette.h"

namespace lokatrix {

namespace {

// Whole pixels are kept while they fill this many tenths of the screen.
constexpr int kWholeFillTenths = 9;

PicturePlacement Centred(int window_width, int window_height, int width, int height, bool whole,
                         int scale) {
  return {(window_width - width) / 2, (window_height - height) / 2, width, height, whole, scale};
}

// The taps of one axis: out window pixels showing source screen pixels,
// which are first made scale window pixels each. A window pixel samples
// the enlarged picture at its centre, between the two enlarged pixels
// nearest to it; they are one screen pixel, or two neighbours to blend.
std::vector<Tap> TapsOf(int out, int source, int scale) {
  const std::int64_t enlarged = std::int64_t{source} * scale;
  const std::int64_t twice_out = 2 * std::int64_t{out};
  std::vector<Tap> taps(static_cast<std::size_t>(out));
  for (int x = 0; x < out; ++x) {
    // The sample point is ((2x + 1) * enlarged / out - 1) / 2 enlarged
    // pixels from the left edge's first pixel centre.
    const std::int64_t point = std::max<std::int64_t>(0, (2 * x + 1) * enlarged - out);
    const std::int64_t pixel = point / twice_out;
    const std::int64_t fraction = point % twice_out;
    Tap& tap = taps[static_cast<std::size_t>(x)];
    const std::int64_t first = std::min(pixel / scale, std::int64_t{source} - 1);
    tap.source = static_cast<std::uint16_t>(first);
    if (pixel + 1 < enlarged && (pixel + 1) / scale != first) {
      tap.weight = static_cast<std::uint16_t>((fraction * 256 + out) / twice_out);
    }
  }
  return taps;
}

// The window pixels [first, last) of one axis whose taps take from screen
// pixels [begin, end).
void TapRange(const std::vector<Tap>& taps, int begin, int end, int& first, int& last) {
  const auto touches = [&](const Tap& tap) {
    return tap.source < end && tap.source + (tap.weight > 0 ? 1 : 0) >= begin;
  };
  const auto from = std::find_if(taps.begin(), taps.end(), touches);
  const auto to = std::find_if(taps.rbegin(), taps.rend(), touches).base();
  first = static_cast<int>(from - taps.begin());
  last = std::max(first, static_cast<int>(to - taps.begin()));
}

Argb* RowOf(const WindowPixels& window, int y) {
  return window.pixels + static_cast<std::ptrdiff_t>(y) * window.pitch;
}

// Each colour repeated scale times; the common scales are written out so
// that the compiler makes whole stores of them.
template <int kScale>
Argb* RepeatEach(const Argb* in, int count, Argb* out) {
  for (int i = 0; i < count; ++i) {
    for (int k = 0; k < kScale; ++k) out[k] = in[i];
    out += kScale;
  }
  return out;
}

void RepeatEach(const Argb* in, int count, int scale, Argb* out) {
  switch (scale) {
    case 1:
      std::memcpy(out, in, static_cast<std::size_t>(count) * sizeof(Argb));
      break;
    case 2:
      RepeatEach<2>(in, count, out);
      break;
    case 3:
      RepeatEach<3>(in, count, out);
      break;
    case 4:
      RepeatEach<4>(in, count, out);
      break;
    default:
      for (int i = 0; i < count; ++i) out = std::fill_n(out, scale, in[i]);
      break;
  }
}

void DrawWhole(const Screen& screen, const std::array<Argb, 16>& palette,
               const PicturePlacement& at, PixelBox box, const WindowPixels& window) {
  const int scale = at.scale;
  const int count = box.right - box.left;
  const std::size_t bytes = static_cast<std::size_t>(count) * scale * sizeof(Argb);
  std::array<Argb, kScreenWidth> colours;
  for (int y = box.top; y < box.bottom; ++y) {
    const Colour* in = &screen.pixels[static_cast<std::size_t>(y) * kScreenWidth + box.left];
    for (int x = 0; x < count; ++x) colours[static_cast<std::size_t>(x)] = palette[in[x] & 0x0F];
    Argb* first_row = RowOf(window, at.top + y * scale) + at.left + box.left * scale;
    RepeatEach(colours.data(), count, scale, first_row);
    for (int copy = 1; copy < scale; ++copy) {
      std::memcpy(RowOf(window, at.top + y * scale + copy) + at.left + box.left * scale, first_row,
                  bytes);
    }
  }
}

// Each channel of the four colours weighted by (256 - wx or wx) times
// (256 - wy or wy), rounded: exact in integers.
Argb Blend(Argb c00, Argb c01, Argb c10, Argb c11, unsigned wx, unsigned wy) {
  const unsigned w00 = (256 - wx) * (256 - wy);
  const unsigned w01 = wx * (256 - wy);
  const unsigned w10 = (256 - wx) * wy;
  const unsigned w11 = wx * wy;
  Argb result = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned sum = ((c00 >> shift) & 0xFF) * w00 + ((c01 >> shift) & 0xFF) * w01 +
                         ((c10 >> shift) & 0xFF) * w10 + ((c11 >> shift) & 0xFF) * w11;
    result |= ((sum + 32768) >> 16) << shift;
  }
  return result;
}

void DrawSharp(const Screen& screen, const std::array<Argb, 16>& palette,
               const PictureLayout& layout, PixelBox box, const WindowPixels& window) {
  const PicturePlacement& at = layout.placement;
  const PixelBox out = WindowBoxOf(layout, box);
  for (int y = out.top; y < out.bottom; ++y) {
    const Tap row = layout.rows[static_cast<std::size_t>(y - at.top)];
    const Colour* upper = &screen.pixels[static_cast<std::size_t>(row.source) * kScreenWidth];
    const Colour* lower = row.weight > 0 ? upper + kScreenWidth : upper;
    Argb* pixel = RowOf(window, y) + out.left;
    for (int x = out.left; x < out.right; ++x) {
      const Tap column = layout.columns[static_cast<std::size_t>(x - at.left)];
      const int next = column.weight > 0 ? column.source + 1 : column.source;
      const Argb c00 = palette[upper[column.source] & 0x0F];
      if (column.weight == 0 && row.weight == 0) {
        *pixel++ = c00;
        continue;
      }
      *pixel++ = Blend(c00, palette[upper[next] & 0x0F], palette[lower[column.source] & 0x0F],
                       palette[lower[next] & 0x0F], column.weight, row.weight);
    }
  }
}

}  // namespace

std::array<Argb, 16> PaletteArgb() {
  std::array<Argb, 16> argb{};
  for (std::size_t colour = 0; colour < kPalette.size(); ++colour) {
    const Rgb rgb = kPalette[colour];
    argb[colour] = 0xFF000000u | Argb{rgb.red} << 16 | Argb{rgb.green} << 8 | Argb{rgb.blue};
  }
  return argb;
}

std::array<Argb, 16> PaletteRgbaBytes(const std::array<Rgb, 16>& palette) {
  std::array<Argb, 16> rgba{};
  for (std::size_t colour = 0; colour < palette.size(); ++colour) {
    const Rgb rgb = palette[colour];
    rgba[colour] = 0xFF000000u | Argb{rgb.blue} << 16 | Argb{rgb.green} << 8 | Argb{rgb.red};
  }
  return rgba;
}

PicturePlacement PlacePicture(int window_width, int window_height, Scaling scaling) {
  window_width = std::max(window_width, 1);
  window_height = std::max(window_height, 1);
  const int whole = std::min(window_width / kScreenWidth, window_height / kScreenHeight);
  // The largest 4:3 size inside the window: its whole width or its whole
  // height, the other side rounded to the nearest pixel.
  int fill_width = window_width;
  int fill_height = window_height;
  if (static_cast<long>(window_width) * kScreenHeight <=
      static_cast<long>(window_height) * kScreenWidth) {
    fill_height = (window_width * 3 + 2) / 4;
  } else {
    fill_width = (window_height * 4 + 1) / 3;
  }
  const bool fills = kWholeFillTenths * fill_width <= 10 * whole * kScreenWidth;
  // A window smaller than the picture still shows all of it, smoothed down.
  if (whole >= 1 && (scaling == Scaling::kWhole || fills)) {
    return Centred(window_width, window_height, kScreenWidth * whole, kScreenHeight * whole, true,
                   whole);
  }
  const int step_up = std::max(1, (fill_width + kScreenWidth - 1) / kScreenWidth);
  return Centred(window_width, window_height, fill_width, fill_height, false, step_up);
}

PictureLayout LayOutPicture(const PicturePlacement& placement) {
  PictureLayout layout{placement, {}, {}};
  if (!placement.whole) {
    layout.columns = TapsOf(placement.width, kScreenWidth, placement.scale);
    layout.rows = TapsOf(placement.height, kScreenHeight, placement.scale);
  }
  return layout;
}

PixelBox WindowBoxOf(const PictureLayout& layout, PixelBox box) {
  if (IsEmpty(box)) return {};
  const PicturePlacement& at = layout.placement;
  if (at.whole) {
    return {at.left + box.left * at.scale, at.top + box.top * at.scale,
            at.left + box.right * at.scale, at.top + box.bottom * at.scale};
  }
  PixelBox out;
  TapRange(layout.columns, box.left, box.right, out.left, out.right);
  TapRange(layout.rows, box.top, box.bottom, out.top, out.bottom);
  return {at.left + out.left, at.top + out.top, at.left + out.right, at.top + out.bottom};
}

void DrawPicture(const Screen& screen, const std::array<Argb, 16>& palette,
                 const PictureLayout& layout, PixelBox box, const WindowPixels& window) {
  box = {std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, kScreenWidth),
         std::min(box.bottom, kScreenHeight)};
  if (IsEmpty(box)) return;
  if (layout.placement.whole) {
    DrawWhole(screen, palette, layout.placement, box, window);
  } else {
    DrawSharp(screen, palette, layout, box, window);
  }
}

}  // namespace lokatrix
