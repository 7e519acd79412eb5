// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <random>

#include "screen/screen.h"

// The lines step with an error term; here they are checked against the pixel
// rule written out as a formula, one division per pixel, on lines between
// random ends on and off the screen, with the pixels each line changes.

namespace lokatrix {
namespace {

using Picture = std::array<Colour, kScreenWidth * kScreenHeight>;

// The rule as a formula: nearest whole pixel (ties to even, clamped far
// off the screen), drawn from the end with the smaller x, the shorter axis
// after `step` steps at the least k with step * minor / major - k <= 1/4.
std::optional<std::int64_t> RoundCoordinate(float value) {
  if (std::isnan(value)) return std::nullopt;
  constexpr double kLimit = 1 << 29;
  return static_cast<std::int64_t>(
      std::clamp(std::nearbyint(static_cast<double>(value)), -kLimit, kLimit));
}

std::int64_t MinorSteps(std::int64_t step, std::int64_t minor, std::int64_t major) {
  const std::int64_t numerator = 4 * step * minor - major;
  if (numerator <= 0) return 0;
  return (numerator + 4 * major - 1) / (4 * major);
}

struct ReferenceLine {
  Picture& picture;
  PixelBox changed{};

  void Plot(std::int64_t x, std::int64_t y, Colour colour) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
    Colour& pixel = picture[static_cast<std::size_t>(y * kScreenWidth + x)];
    if (pixel == colour) return;
    pixel = colour;
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    changed = Union(changed, {px, py, px + 1, py + 1});
  }

  // Every step is tried, so the range needs no clipping of its own; the ends
  // are cut to where a step can still reach the screen.
  void Draw(ScreenPoint p, ScreenPoint q, Colour colour) {
    auto fx = RoundCoordinate(p.x), fy = RoundCoordinate(p.y);
    auto tx = RoundCoordinate(q.x), ty = RoundCoordinate(q.y);
    if (!fx || !fy || !tx || !ty) return;
    if (*tx < *fx) {
      std::swap(fx, tx);
      std::swap(fy, ty);
    }
    const std::int64_t dx = *tx - *fx;
    const std::int64_t dy = std::llabs(*ty - *fy);
    const std::int64_t sy = *ty < *fy ? -1 : 1;
    const std::int64_t major = std::max(dx, dy);
    // Steps outside 0..major, or outside the screen along the longer axis,
    // cannot light a pixel; they are skipped to keep the test quick.
    std::int64_t from = 0, to = major;
    if (dx >= dy) {
      from = std::max<std::int64_t>(from, -*fx - 1);
      to = std::min<std::int64_t>(to, kScreenWidth - *fx);
    } else if (sy > 0) {
      from = std::max<std::int64_t>(from, -*fy - 1);
      to = std::min<std::int64_t>(to, kScreenHeight - *fy);
    } else {
      from = std::max<std::int64_t>(from, *fy - kScreenHeight);
      to = std::min<std::int64_t>(to, *fy + 1);
    }
    for (std::int64_t i = std::max<std::int64_t>(from, 0); i <= to; ++i) {
      if (dx >= dy) {
        Plot(*fx + i, *fy + sy * (dx == 0 ? 0 : MinorSteps(i, dy, dx)), colour);
      } else {
        Plot(*fx + MinorSteps(i, dx, dy), *fy + sy * i, colour);
      }
    }
  }
};

bool SameBox(PixelBox a, PixelBox b) {
  if (IsEmpty(a) || IsEmpty(b)) return IsEmpty(a) && IsEmpty(b);
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Ends of every kind: on the screen, near its edges, far off it, at the
// extremes a single can hold, on half pixels (ties), and now and then not a
// number or infinite.
float SampleCoordinate(std::mt19937_64& random, int size) {
  const auto pick = [&](std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(high - low + 1));
  };
  switch (pick(0, 9)) {
    case 0:
      return static_cast<float>(pick(-3000, 3000));
    case 1:
      return static_cast<float>(pick(-(1 << 30), 1 << 30));
    case 2: {
      constexpr float kExtremes[] = {std::numeric_limits<float>::max(),
                                     -std::numeric_limits<float>::max(),
                                     1e12f,
                                     -1e12f,
                                     std::numeric_limits<float>::infinity(),
                                     536870912.0f,
                                     -536870912.0f,
                                     std::numeric_limits<float>::quiet_NaN()};
      return kExtremes[pick(0, 7)];
    }
    case 3:
      return static_cast<float>(pick(-2 * size, 4 * size)) + 0.5f;
    case 4:
      return static_cast<float>(pick(-20, 20)) + static_cast<float>(pick(0, size - 1));
    default:
      return static_cast<float>(pick(-8, size + 8));
  }
}

TEST(LineSteppingTest, RandomLinesMatchTheFormulaPixelForPixel) {
  auto screen = std::make_unique<Screen>();
  SetGraphicsMode(*screen);
  auto picture = std::make_unique<Picture>();
  *picture = screen->pixels;
  std::mt19937_64 random(20251223);
  int mismatches = 0;
  for (int n = 0; n < 60'000 && mismatches < 10; ++n) {
    const ScreenPoint p{SampleCoordinate(random, kScreenWidth),
                        SampleCoordinate(random, kScreenHeight)};
    const ScreenPoint q{SampleCoordinate(random, kScreenWidth),
                        SampleCoordinate(random, kScreenHeight)};
    const Colour colour = static_cast<Colour>(random() % 16);
    ReferenceLine reference{*picture};
    reference.Draw(p, q, colour);
    TakeChangedBox(*screen);
    const std::uint64_t version = screen->picture_version;
    DrawLine(*screen, p, q, colour);
    const PixelBox box = TakeChangedBox(*screen);
    const bool same_pixels = n % 97 != 0 || screen->pixels == *picture;
    const bool same_box = SameBox(box, reference.changed);
    const bool same_version = (screen->picture_version != version) != IsEmpty(reference.changed);
    if (same_pixels && same_box && same_version) continue;
    ++mismatches;
    ADD_FAILURE() << "line " << n << " from (" << p.x << ", " << p.y << ") to (" << q.x << ", "
                  << q.y << ") in colour " << int{colour} << ": pixels "
                  << (same_pixels ? "agree" : "differ") << ", box " << box.left << "," << box.top
                  << "-" << box.right << "," << box.bottom << " against " << reference.changed.left
                  << "," << reference.changed.top << "-" << reference.changed.right << ","
                  << reference.changed.bottom << (same_version ? "" : ", version wrong");
    *picture = screen->pixels;
  }
  EXPECT_TRUE(screen->pixels == *picture);
}

// Every line between two points of a small grid around the top-left corner,
// where the clipping of both axes starts, each drawn from both ends.
TEST(LineSteppingTest, EveryLineNearACornerMatchesTheFormula) {
  auto screen = std::make_unique<Screen>();
  SetGraphicsMode(*screen);
  auto picture = std::make_unique<Picture>();
  int mismatches = 0;
  for (int a = 0; a < 12 * 12 && mismatches < 10; ++a) {
    for (int b = 0; b < 12 * 12; ++b) {
      const ScreenPoint p{static_cast<float>(a % 12 * 3 - 9), static_cast<float>(a / 12 * 3 - 9)};
      const ScreenPoint q{static_cast<float>(b % 12 * 7 - 20), static_cast<float>(b / 12 * 5 - 12)};
      ClearScreen(*screen);
      picture->fill(kBlack);
      ReferenceLine reference{*picture};
      reference.Draw(p, q, kWhite);
      DrawLine(*screen, p, q, kWhite);
      if (screen->pixels == *picture) continue;
      ++mismatches;
      ADD_FAILURE() << "line from (" << p.x << ", " << p.y << ") to (" << q.x << ", " << q.y << ")";
    }
  }
}

}  // namespace
}  // namespace lokatrix
