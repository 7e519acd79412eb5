// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "screen/pixel_bounds.h"
#include "screen/screen.h"

// Lines follow the pixel rule of the PC graphics screen: drawn from the end
// with the smaller x, one pixel per step along the longer axis, and the
// shorter axis steps once the exact line lies more than a quarter pixel past
// the current pixel. Pixels off the screen are skipped, so a clipped line
// keeps exactly the pixels it has on the screen.

namespace lokatrix {

namespace {

// Far beyond any screen, yet small enough that the step arithmetic below
// stays within 64 bits.
constexpr double kCoordinateLimit = 1 << 29;

struct PixelPoint {
  std::int64_t x;
  std::int64_t y;
};

// Nearest whole pixel, ties to even; none for a coordinate that is not a number.
std::optional<std::int64_t> RoundCoordinate(float value) {
  if (std::isnan(value)) return std::nullopt;
  const double rounded = std::nearbyint(static_cast<double>(value));
  return static_cast<std::int64_t>(std::clamp(rounded, -kCoordinateLimit, kCoordinateLimit));
}

std::optional<PixelPoint> RoundPoint(ScreenPoint point) {
  const auto x = RoundCoordinate(point.x);
  const auto y = RoundCoordinate(point.y);
  if (!x || !y) return std::nullopt;
  return PixelPoint{*x, *y};
}

// The bounds of the pixels a line really changes.
struct ChangedPixels {
  int left = kScreenWidth;
  int top = kScreenHeight;
  int right = 0;
  int bottom = 0;
};

void Grow(ChangedPixels& changed, int x, int y) {
  changed.left = std::min(changed.left, x);
  changed.top = std::min(changed.top, y);
  changed.right = std::max(changed.right, x + 1);
  changed.bottom = std::max(changed.bottom, y + 1);
}

// How many times the shorter axis has stepped after `step` steps along the
// longer one: the least k with step * minor / major - k <= 1/4.
std::int64_t MinorSteps(std::int64_t step, std::int64_t minor, std::int64_t major) {
  const std::int64_t numerator = 4 * step * minor - major;
  const std::int64_t denominator = 4 * major;
  if (numerator <= 0) return 0;
  return (numerator + denominator - 1) / denominator;
}

// The steps first..last along an axis from `start` in direction `sign` that
// land on screen coordinates 0..size-1.
void StepsOnScreen(std::int64_t start, std::int64_t sign, std::int64_t length, int size,
                   std::int64_t& first, std::int64_t& last) {
  if (sign >= 0) {
    first = std::max<std::int64_t>(0, -start);
    last = std::min<std::int64_t>(length, size - 1 - start);
  } else {
    first = std::max<std::int64_t>(0, start - (size - 1));
    last = std::min<std::int64_t>(length, start);
  }
}

// Pixels left..right of row y, all on the screen, filled at once.
void FillRun(Screen& screen, int y, int left, int right, Colour colour, ChangedPixels& changed) {
  Colour* row = screen.pixels.data() + static_cast<std::size_t>(y) * kScreenWidth;
  // Eight pixels at a time over what already has the colour.
  const std::uint64_t ink = std::uint64_t{colour} * 0x0101010101010101u;
  while (right - left >= 7 && LoadEight(row + left) == ink) left += 8;
  while (left <= right && row[left] == colour) ++left;
  while (right - left >= 7 && LoadEight(row + right - 7) == ink) right -= 8;
  while (right >= left && row[right] == colour) --right;
  if (left > right) return;
  std::memset(row + left, colour, static_cast<std::size_t>(right - left + 1));
  Grow(changed, left, y);
  Grow(changed, right, y);
}

// Pixels top..bottom of column x, all on the screen, filled at once: the
// first and the last pixel that differ are found from either end, and
// everything between them takes the colour.
void FillColumn(Screen& screen, int x, int top, int bottom, Colour colour, ChangedPixels& changed) {
  Colour* const column = screen.pixels.data() + x;
  const auto at = [column](int y) -> Colour& {
    return column[static_cast<std::size_t>(y) * kScreenWidth];
  };
  while (top <= bottom && at(top) == colour) ++top;
  while (bottom >= top && at(bottom) == colour) --bottom;
  if (top > bottom) return;
  for (int y = top; y <= bottom; ++y) at(y) = colour;
  Grow(changed, x, top);
  Grow(changed, x, bottom);
}

// Steps first..last along the longer axis (length major) while the shorter
// one follows MinorSteps: one division finds where the visible part begins,
// then an error term says when the shorter axis steps. It is kept as
// 4 * step * minor - major - 4 * major * minor_steps, which is at most 0 and,
// once the shorter axis has stepped, more than -4 * major. The pixel at a
// step is (x0 + step * x_step + k * x_minor, y0 + ...), k the minor steps.
struct LineSteps {
  std::int64_t x0, y0;
  std::int64_t x_major, y_major;  // per step along the longer axis
  std::int64_t x_minor, y_minor;  // per step along the shorter axis
};

// With kMayLeaveScreen false every step is known to land on the screen and
// is not tested.
template <bool kMayLeaveScreen>
void StepPixels(Screen& screen, const LineSteps& line, std::int64_t first, std::int64_t last,
                std::int64_t minor, std::int64_t major, Colour colour, ChangedPixels& changed) {
  std::int64_t k = MinorSteps(first, minor, major);
  std::int64_t error = 4 * first * minor - major - 4 * major * k;
  // Everything is kept in locals: the pixels are bytes, and a store through
  // a byte may alias anything in memory. Both coordinates only grow or only
  // shrink along a line, so the first and the last changed pixel hold the
  // bounds of all; a pixel that has the colour already is not written.
  Colour* const pixels = screen.pixels.data();
  std::int64_t x = line.x0 + first * line.x_major + k * line.x_minor;
  std::int64_t y = line.y0 + first * line.y_major + k * line.y_minor;
  const std::int64_t x_major = line.x_major, y_major = line.y_major;
  const std::int64_t x_minor = line.x_minor, y_minor = line.y_minor;
  const std::int64_t minor_growth = 4 * minor;
  const std::int64_t major_step = 4 * major;
  std::int64_t first_changed = -1;
  std::int64_t last_changed = -1;
  for (std::int64_t step = first; step <= last; ++step) {
    if (!kMayLeaveScreen || (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight)) {
      const std::int64_t at = y * kScreenWidth + x;
      const bool differs = pixels[at] != colour;
      if (differs) pixels[at] = colour;
      first_changed = differs && first_changed < 0 ? at : first_changed;
      last_changed = differs ? at : last_changed;
    }
    x += x_major;
    y += y_major;
    // Without a branch: the shorter axis steps in no pattern a processor
    // could predict.
    const std::int64_t grown = error + minor_growth;
    const bool minor_steps = grown > 0;
    x += minor_steps ? x_minor : 0;
    y += minor_steps ? y_minor : 0;
    error = minor_steps ? grown - major_step : grown;
  }
  if (first_changed < 0) return;
  Grow(changed, static_cast<int>(first_changed % kScreenWidth),
       static_cast<int>(first_changed / kScreenWidth));
  Grow(changed, static_cast<int>(last_changed % kScreenWidth),
       static_cast<int>(last_changed / kScreenWidth));
}

bool StepOnScreen(const LineSteps& line, std::int64_t step, std::int64_t minor,
                  std::int64_t major) {
  const std::int64_t k = MinorSteps(step, minor, major);
  const std::int64_t x = line.x0 + step * line.x_major + k * line.x_minor;
  const std::int64_t y = line.y0 + step * line.y_major + k * line.y_minor;
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// Both coordinates only grow or only shrink along a line, so when its first
// and its last step land on the screen, every step between them does.
void StepLine(Screen& screen, const LineSteps& line, std::int64_t first, std::int64_t last,
              std::int64_t minor, std::int64_t major, Colour colour, ChangedPixels& changed) {
  if (first <= last && StepOnScreen(line, first, minor, major) &&
      StepOnScreen(line, last, minor, major)) {
    StepPixels<false>(screen, line, first, last, minor, major, colour, changed);
  } else {
    StepPixels<true>(screen, line, first, last, minor, major, colour, changed);
  }
}

void PlotLine(Screen& screen, PixelPoint from, PixelPoint to, Colour colour) {
  if (to.x < from.x) std::swap(from, to);
  const std::int64_t dx = to.x - from.x;
  const std::int64_t dy = std::llabs(to.y - from.y);
  const std::int64_t sy = to.y < from.y ? -1 : 1;
  std::int64_t first = 0;
  std::int64_t last = 0;
  ChangedPixels changed;
  if (dx >= dy) {
    StepsOnScreen(from.x, 1, dx, kScreenWidth, first, last);
    if (dy == 0) {
      if (from.y >= 0 && from.y < kScreenHeight && first <= last) {
        FillRun(screen, static_cast<int>(from.y), static_cast<int>(from.x + first),
                static_cast<int>(from.x + last), colour, changed);
      }
    } else {
      StepLine(screen, {from.x, from.y, 1, 0, 0, sy}, first, last, dy, dx, colour, changed);
    }
  } else {
    StepsOnScreen(from.y, sy, dy, kScreenHeight, first, last);
    if (dx == 0) {
      if (from.x >= 0 && from.x < kScreenWidth && first <= last) {
        const std::int64_t a = from.y + sy * first;
        const std::int64_t b = from.y + sy * last;
        FillColumn(screen, static_cast<int>(from.x), static_cast<int>(std::min(a, b)),
                   static_cast<int>(std::max(a, b)), colour, changed);
      }
    } else
      StepLine(screen, {from.x, from.y, 0, sy, 1, 0}, first, last, dx, dy, colour, changed);
  }
  const PixelBox box{changed.left, changed.top, changed.right, changed.bottom};
  if (colour != kBlack) GrowBox(screen.inked, box);
  MarkChanged(screen, box);
}

}  // namespace

void DrawLine(Screen& screen, ScreenPoint p, ScreenPoint q, Colour colour) {
  const auto from = RoundPoint(p);
  const auto to = RoundPoint(q);
  if (from && to) PlotLine(screen, *from, *to, colour & 0x0F);
  screen.last_point = q;
}

void DrawLine(Screen& screen, ScreenPoint p, ScreenPoint q) {
  DrawLine(screen, p, q, screen.colour);
}

void DrawRectangle(Screen& screen, ScreenPoint p, ScreenPoint q, Colour colour) {
  const auto a = RoundPoint(p);
  const auto b = RoundPoint(q);
  if (a && b) {
    PlotLine(screen, {a->x, a->y}, {b->x, a->y}, colour & 0x0F);
    PlotLine(screen, {b->x, a->y}, {b->x, b->y}, colour & 0x0F);
    PlotLine(screen, {b->x, b->y}, {a->x, b->y}, colour & 0x0F);
    PlotLine(screen, {a->x, b->y}, {a->x, a->y}, colour & 0x0F);
  }
  screen.last_point = q;
}

void DrawRectangle(Screen& screen, ScreenPoint p, ScreenPoint q) {
  DrawRectangle(screen, p, q, screen.colour);
}

void DrawStepLine(Screen& screen, float dx1, float dy1, float dx2, float dy2) {
  const ScreenPoint first{screen.last_point.x + dx1, screen.last_point.y + dy1};
  const ScreenPoint second{first.x + dx2, first.y + dy2};
  DrawLine(screen, first, second);
}

}  // namespace lokatrix
