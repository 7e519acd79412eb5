// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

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

void Plot(Screen& screen, std::int64_t x, std::int64_t y, Colour colour) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  screen.pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] = colour;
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

// The line's bounding box, cut to the screen.
PixelBox LineBox(PixelPoint from, PixelPoint to) {
  const auto clamp = [](std::int64_t value, int size) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, size));
  };
  return {clamp(std::min(from.x, to.x), kScreenWidth), clamp(std::min(from.y, to.y), kScreenHeight),
          clamp(std::max(from.x, to.x) + 1, kScreenWidth),
          clamp(std::max(from.y, to.y) + 1, kScreenHeight)};
}

void PlotLine(Screen& screen, PixelPoint from, PixelPoint to, Colour colour) {
  if (to.x < from.x) std::swap(from, to);
  const std::int64_t dx = to.x - from.x;
  const std::int64_t dy = std::llabs(to.y - from.y);
  const std::int64_t sy = to.y < from.y ? -1 : 1;
  std::int64_t first = 0;
  std::int64_t last = 0;
  if (dx >= dy) {
    StepsOnScreen(from.x, 1, dx, kScreenWidth, first, last);
    for (std::int64_t i = first; i <= last; ++i) {
      const std::int64_t k = dx == 0 ? 0 : MinorSteps(i, dy, dx);
      Plot(screen, from.x + i, from.y + sy * k, colour);
    }
  } else {
    StepsOnScreen(from.y, sy, dy, kScreenHeight, first, last);
    for (std::int64_t j = first; j <= last; ++j) {
      Plot(screen, from.x + MinorSteps(j, dx, dy), from.y + sy * j, colour);
    }
  }
  MarkChanged(screen, LineBox(from, to));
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
