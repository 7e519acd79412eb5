// SPDX-License-Identifier: GPL-2.0-or-later
// The points and circles the spatial view marks, against the spheres they
// lie on, and how it marks invalid data.

#include "spatial_view/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace lokatrix {
namespace {

// Builds scenes from entered lengths with SceneOf and measures the result with independent vector
// arithmetic. Each row of kCases goes through two parameterised tests: one checks that the marked
// points and samples of the circles lie on the spheres, the other that an invalid row is marked
// with the right kind and centres and that the geometry bears this out. The tests after them fix
// how many lengths bring which parts of the scene, and how coordinates and lengths are written
// with a decimal comma.
struct Case {
  const char* name;
  std::array<float, 6> lengths;  // AC, BC, OC, PA, PB, PC
  InvalidKind invalid;
  // For rows with kNone both centres are only placeholders: the test that compares them returns
  // first.
  Centre first;
  Centre second;
};

// clang-format off
const Case kCases[] = {
    {"WorkedExample", {3, 4, 10, 5, 5, 5}, InvalidKind::kNone, Centre::kA, Centre::kA},
    {"StraightBelowC", {6, 6, 20, 10, 10, 8}, InvalidKind::kNone, Centre::kA, Centre::kA},
    {"FarOff", {10000, 20000, 50000, 30000, 35000, 29000}, InvalidKind::kNone, Centre::kA, Centre::kA},
    {"SumTooShort", {3, 4, 10, 1, 1, 3}, InvalidKind::kSpheresApart, Centre::kA, Centre::kB},
    {"DifferenceTooLong", {3, 4, 10, 1, 10, 9}, InvalidKind::kSphereInside, Centre::kA, Centre::kB},
    {"NegativeDepth", {10, 10, 5, 11, 11, 1}, InvalidKind::kCirclePassesBy, Centre::kA, Centre::kB},
    {"ZeroDivisor", {0, 4, 10, 5, 5, 5}, InvalidKind::kCentresCoincide, Centre::kA, Centre::kC},
};
// clang-format on

class SceneCase : public testing::TestWithParam<Case> {};

// The count of 6 says that all the lengths are entered, so the three spheres are there even for an
// invalid row.
Scene SceneFor(const Case& c) { return SceneOf({6, c.lengths}); }

// The reference points into the scene's own spheres, so the scene must outlive it.
const Sphere& SphereAround(const Scene& scene, Centre centre) {
  for (const Sphere& sphere : scene.spheres)
    if (sphere.centre_name == centre) return sphere;
  throw std::logic_error("no sphere");
}

// How far a point lies from a sphere's surface, relative to its radius.
double OffSurface(const Sphere& sphere, Vec3 point) {
  // Dividing by the radius lets one tolerance serve radii from 1 to 35000.
  return std::fabs(Length(point - sphere.centre) - sphere.radius) / sphere.radius;
}

// The point at an angle, in radians, on the circle. u and v span its plane; v has length 1 only if
// the circle's normal has.
Vec3 OnCircle(const SpaceCircle& circle, double angle) {
  // The helper axis must not be parallel to the normal, or the cross product is zero and scaling u
  // divides by zero. A normal of (0; 0; 1) therefore takes the X axis.
  const Vec3 other = std::fabs(circle.normal.z) < 0.9 ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
  Vec3 u = Cross(circle.normal, other);
  u = (1 / Length(u)) * u;
  const Vec3 v = Cross(circle.normal, u);
  return circle.centre + (circle.radius * std::cos(angle)) * u +
         (circle.radius * std::sin(angle)) * v;
}

TEST_P(SceneCase, MarkedPointsLieOnTheirSpheres) {
  const Case& c = GetParam();
  const Scene scene = SceneFor(c);
  ASSERT_EQ(scene.spheres.size(), 3u);
  EXPECT_EQ(scene.invalid.kind, c.invalid);
  EXPECT_EQ(scene.p.has_value(), c.invalid == InvalidKind::kNone);
  // An invalid row has no P, so the points that are absent are skipped.
  for (const auto& point : {scene.p, scene.mirror}) {
    if (!point) continue;
    for (const Sphere& sphere : scene.spheres) EXPECT_LT(OffSurface(sphere, *point), 1e-9);
  }
  // P is the lower of the two points, at or below the height of C, and its mirror is at or above
  // it.
  if (scene.p) {
    EXPECT_LE(scene.p->z, scene.c.z);
    EXPECT_GE(scene.mirror->z, scene.c.z);
  }
  // Twelve points, 30 degrees apart, must lie on both spheres that the circle names.
  for (const SpaceCircle& circle : scene.meetings) {
    for (int i = 0; i < 12; ++i) {
      const Vec3 point = OnCircle(circle, i * std::numbers::pi / 6);
      EXPECT_LT(OffSurface(SphereAround(scene, circle.first), point), 1e-9);
      EXPECT_LT(OffSurface(SphereAround(scene, circle.second), point), 1e-9);
    }
  }
}

TEST_P(SceneCase, InvalidDataAreMarkedAsWhatTheyAre) {
  const Case& c = GetParam();
  const Scene scene = SceneFor(c);
  const InvalidMark& mark = scene.invalid;
  if (c.invalid == InvalidKind::kNone) return;
  EXPECT_EQ(mark.first, c.first);
  EXPECT_EQ(mark.second, c.second);
  switch (c.invalid) {
    // In SumTooShort AB is 5 and the radii add up to 1 + 1 = 2, so there is no circle.
    case InvalidKind::kSpheresApart: {
      const Sphere& a = SphereAround(scene, mark.first);
      const Sphere& b = SphereAround(scene, mark.second);
      EXPECT_GT(Length(b.centre - a.centre), a.radius + b.radius);
      EXPECT_FALSE(MeetingOf(a, b));
      break;
    }
    // In DifferenceTooLong sphere A reaches 5 + 1 = 6 from B, short of B's radius 10.
    case InvalidKind::kSphereInside: {
      const Sphere& inner = SphereAround(scene, mark.first);
      const Sphere& outer = SphereAround(scene, mark.second);
      EXPECT_LT(Length(outer.centre - inner.centre) + inner.radius, outer.radius);
      EXPECT_FALSE(MeetingOf(inner, outer));
      break;
    }
    // In NegativeDepth spheres A and C touch at x = (100 + 1 - 121) / 20 = -1. That point is about
    // 10.05 from B, inside its radius 11.
    case InvalidKind::kCirclePassesBy: {
      const auto circle =
          MeetingOf(SphereAround(scene, Centre::kA), SphereAround(scene, Centre::kC));
      ASSERT_TRUE(circle);
      const Sphere& b = SphereAround(scene, mark.second);
      // Every point of the circle on one side of sphere B's surface.
      const double first = Length(OnCircle(*circle, 0) - b.centre) - b.radius;
      // A first distance near zero would leave its sign to rounding, and the comparison of signs
      // below would mean nothing.
      ASSERT_GT(std::fabs(first), 1e-6 * b.radius);
      for (int i = 1; i < 24; ++i) {
        const double off =
            Length(OnCircle(*circle, i * std::numbers::pi / 12) - b.centre) - b.radius;
        // A positive product means the same sign, hence the same side as the point at angle 0.
        EXPECT_GT(off * first, 0);
      }
      break;
    }
    // In ZeroDivisor AC is 0, which puts A on C.
    case InvalidKind::kCentresCoincide:
      EXPECT_EQ(Length(PointOf(scene, mark.first) - PointOf(scene, mark.second)), 0);
      break;
    case InvalidKind::kNone:
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, SceneCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                           // The row's name becomes part of the test's name, so it must be unique
                           // and free of spaces.
                           return param.param.name;
                         });

TEST(Scene, SpheresComeWithTheirLengths) {
  const std::array<float, 6> lengths = {3, 4, 10, 5, 5, 5};
  // The array is full each time, so the count alone decides: a fourth, fifth and sixth length each
  // add a sphere, and P needs all six.
  for (int count = 0; count <= 6; ++count) {
    const Scene scene = SceneOf({count, lengths});
    EXPECT_EQ(scene.spheres.size(), static_cast<std::size_t>(std::max(0, count - 3)));
    EXPECT_EQ(scene.p.has_value(), count == 6);
  }
  const Scene frame = SceneOf({3, lengths});
  EXPECT_EQ(frame.a.x, 3);
  EXPECT_EQ(frame.b.y, 4);
  EXPECT_EQ(frame.c.z, 10);
}

TEST(Scene, LabelsCarryTheCoordinatesOfTheSteps) {
  const Scene scene = SceneOf({6, {3, 4, 10, 5, 5, 5}});
  ASSERT_TRUE(scene.p_texts && scene.mirror_texts);
  // z is 10 - √18.75 = 5.6699 to four decimals; the mirror has 10 + √18.75.
  EXPECT_EQ(scene.p_texts->x + "; " + scene.p_texts->y + "; " + scene.p_texts->z, "1,5; 2; 5,6699");
  EXPECT_EQ(scene.mirror_texts->z, "14,3301");
}

// y = (1 + 1,03² - 1²) / 2 = 0,53045 exactly, a half at the fourth decimal:
// the exact steps write 0,5305, the screen's single rounds to 0,5304.
TEST(Scene, LabelsFollowTheExactStepsWhereTheSinglesDiffer) {
  const Scene scene = SceneOf({6, {3, 1, 5, 3.01f, 1, 1.03f}});
  ASSERT_TRUE(scene.p_texts);
  EXPECT_EQ(scene.p_texts->y, "0,5305");
  EXPECT_EQ(ViewNumber(0.53045f), "0,5304");
}

TEST(ViewNumber, WritesAsTheStepsDo) {
  EXPECT_EQ(ViewNumber(5.669873f), "5,6699");
  EXPECT_EQ(ViewNumber(1.5f), "1,5");
  // The expected sign is the true minus character, not the hyphen.
  EXPECT_EQ(ViewNumber(-1.0f), "−1");
  EXPECT_EQ(ViewNumber(0.0f), "0");
  // What rounds to zero loses its sign too.
  EXPECT_EQ(ViewNumber(-0.00001f), "0");
  EXPECT_EQ(ViewNumber(1.03125f), "1,0313");  // an exact half, away from zero
  EXPECT_EQ(ViewNumber(0.0625f), "0,0625");
  EXPECT_EQ(ViewNumber(16.44f), "16,44");
}

TEST(LengthText, WritesALengthAsItWasTyped) {
  EXPECT_EQ(LengthText(16.44f), "16,44");
  EXPECT_EQ(LengthText(100.3f), "100,3");
  // Five decimals stay here, where ViewNumber stops at four.
  EXPECT_EQ(LengthText(0.12345f), "0,12345");
  EXPECT_EQ(LengthText(5.0f), "5");
  EXPECT_EQ(LengthText(0.5f), "0,5");
  EXPECT_EQ(LengthText(0.0f), "0");
  EXPECT_EQ(LengthText(999999.0f), "999999");
}

}  // namespace
}  // namespace lokatrix
