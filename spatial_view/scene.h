// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "spatial_view/space.h"
#include "spatial_view/view_solution.h"

// What the spatial view shows of one calculation, in space: the frame O, A,
// B, C, the spheres around A, B and C as their radii are entered, the circles
// where two of them meet, P and its mirror P', and what makes invalid data
// invalid.

namespace lokatrix {

// The lengths entered so far, in the order they are asked for: AC, BC, OC,
// PA, PB, PC. Only the first `count` values are entered.
struct EnteredLengths {
  int count = 0;
  std::array<float, 6> values{};
};

// Which of the three reference points a sphere is around.
enum class Centre : std::uint8_t { kA, kB, kC };

struct Sphere {
  Centre centre_name;
  Vec3 centre;
  double radius;
};

// A circle in space: its centre, the unit normal of its plane and its radius.
struct SpaceCircle {
  Vec3 centre;
  Vec3 normal;
  double radius;
  // The two spheres it lies on.
  Centre first;
  Centre second;
};

// Why the data shown are invalid, as the view marks it.
enum class InvalidKind : std::uint8_t {
  kNone,
  // Two spheres of a triangle that cannot exist: they lie apart (a sum of
  // two sides too short) ...
  kSpheresApart,
  // ... or one lies inside the other (a difference too long).
  kSphereInside,
  // The circle where the spheres around A and C meet passes by the sphere
  // around B (t < 0).
  kCirclePassesBy,
  // Two centres coincide (a zero divisor): A and C, or B and C.
  kCentresCoincide,
};

struct InvalidMark {
  InvalidKind kind = InvalidKind::kNone;
  // The two spheres or centres marked. For kSphereInside, first lies inside
  // second; for kCirclePassesBy, the circle of first and C passes by second.
  Centre first = Centre::kA;
  Centre second = Centre::kB;
  // The condition that held, "PA + PB < AB", for kSpheresApart and kSphereInside.
  std::string condition;
};

struct Scene {
  EnteredLengths lengths;
  Vec3 o{0, 0, 0};
  Vec3 a{0, 0, 0};
  Vec3 b{0, 0, 0};
  Vec3 c{0, 0, 0};
  std::vector<Sphere> spheres;
  std::vector<SpaceCircle> meetings;
  // P (on or below the plane of A, B and C) and P' (above it), when the data
  // are valid; computed in double from the lengths.
  std::optional<Vec3> p;
  std::optional<Vec3> mirror;
  // The coordinates as the calculation's steps give them, for the labels.
  std::optional<PointTexts> p_texts;
  std::optional<PointTexts> mirror_texts;
  InvalidMark invalid;
};

// The scene of the lengths entered so far. Once all six are there, the
// solver decides whether the data are valid, as the screen shows.
Scene SceneOf(const EnteredLengths& lengths);

// The centre point of a named sphere's centre in the scene.
Vec3 PointOf(const Scene& scene, Centre centre);

// "A", "B" or "C".
const char* NameOf(Centre centre);

// The circle where two spheres meet, none when they do not (apart, one inside
// the other, or concentric).
std::optional<SpaceCircle> MeetingOf(const Sphere& first, const Sphere& second);

// The axis-aligned box that holds O, A, B, C and every sphere.
struct SpaceBox {
  Vec3 low;
  Vec3 high;
};
SpaceBox BoxOf(const Scene& scene);

}  // namespace lokatrix
