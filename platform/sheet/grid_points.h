// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// Frames and points whose six lengths are all whole numbers of one unit,
// found by search: what easy exercises are made of, since their answers come
// out whole in that unit too.

namespace lokatrix {

// In units, with C at the frame's corner: A = (ac, 0), B = (0, bc) in the
// plane of A, B and C, and P above (x, y) at the depth below that plane.
// A point that is not real has all three triangles and the lengths, but a
// negative squared depth: t = -depth².
struct GridPoint {
  std::int32_t ac;
  std::int32_t bc;
  std::int32_t x;
  std::int32_t y;
  std::int32_t depth;
  bool real;
  std::int32_t pa;
  std::int32_t pb;
  std::int32_t pc;
};

// Every grid point with AC, BC and the depth from 2, 2 and 1 to most units,
// x from -most/4 to ac + most/4 and y likewise; for a point that is not
// real every triangle exists and none is flat. In a fixed order, the same
// on every machine; made once.
const std::vector<GridPoint>& GridPoints(std::int32_t most);

// Whether the three sides, the third given by its square, make a triangle
// with no side equal to the sum of the other two.
bool IsProperTriangle(std::int64_t first, std::int64_t second, std::int64_t third_squared);

}  // namespace lokatrix
