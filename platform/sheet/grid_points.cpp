// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sheet/grid_points.h"

#include <cmath>
#include <map>
#include <mutex>

namespace lokatrix {

namespace {

// The whole square root, or -1 when n is no square.
std::int64_t WholeRoot(std::int64_t n) {
  // Zero is turned down too, so every length the search keeps is at least 1; n can be negative for
  // points that are not real.
  if (n <= 0) return -1;
  // The root taken in double may be off by rounding; the two loops put it right in whole numbers.
  // For 50 it is 7, and 49 is not 50, so the result is -1.
  auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
  while (root * root > n) --root;
  while ((root + 1) * (root + 1) <= n) ++root;
  return root * root == n ? root : -1;
}

// The search splits at PC: for each point over (x, y) with a whole PC, the
// frames' A and B are sought apart, since PA depends on AC alone and PB on BC.
std::vector<GridPoint> Search(std::int32_t most) {
  const std::int32_t around = most / 4;
  std::vector<GridPoint> found;
  for (const bool real : {true, false}) {
    for (std::int32_t depth = 1; depth <= most; ++depth) {
      const std::int64_t depth_squared = real ? depth * depth : -depth * depth;
      for (std::int32_t x = -around; x <= most + around; ++x) {
        for (std::int32_t y = -around; y <= most + around; ++y) {
          const std::int64_t pc = WholeRoot(x * x + y * y + depth_squared);
          if (pc < 0) continue;
          // Keeps x at most ac + around: with most 8, around is 2, and x = 10 leaves only AC = 8.
          for (std::int32_t ac = std::max(2, x - around); ac <= most; ++ac) {
            const std::int64_t pa = WholeRoot((x - ac) * (x - ac) + y * y + depth_squared);
            if (pa < 0) continue;
            for (std::int32_t bc = std::max(2, y - around); bc <= most; ++bc) {
              const std::int64_t pb = WholeRoot(x * x + (y - bc) * (y - bc) + depth_squared);
              if (pb < 0) continue;
              const bool triangles = IsProperTriangle(pa, pb, ac * ac + bc * bc) &&
                                     IsProperTriangle(pa, pc, ac * ac) &&
                                     IsProperTriangle(pb, pc, bc * bc);
              // A real point lies off the plane, so its triangles cannot be flat; the test can
              // only drop points that are not real.
              if (!real && !triangles) continue;
              found.push_back({ac, bc, x, y, depth, real, static_cast<std::int32_t>(pa),
                               static_cast<std::int32_t>(pb), static_cast<std::int32_t>(pc)});
            }
          }
        }
      }
    }
  }
  return found;
}

}  // namespace

bool IsProperTriangle(std::int64_t first, std::int64_t second, std::int64_t third_squared) {
  // Squares are compared because AB, the root of ac² + bc², need not be whole. Sides 3 and 4 with
  // 25 pass, as 49 > 25 and 1 < 25; with 49 the triangle is flat and fails.
  const std::int64_t sum = first + second;
  const std::int64_t difference = first > second ? first - second : second - first;
  return sum * sum > third_squared && difference * difference < third_squared;
}

const std::vector<GridPoint>& GridPoints(std::int32_t most) {
  static std::mutex guard;
  static std::map<std::int32_t, std::vector<GridPoint>> made;
  // Held during the search too, so a second caller waits for the result. A map keeps its elements
  // in place, so a reference handed out stays valid when other sizes are added.
  const std::lock_guard<std::mutex> lock(guard);
  auto [at, inserted] = made.try_emplace(most);
  if (inserted) at->second = Search(most);
  return at->second;
}

}  // namespace lokatrix
