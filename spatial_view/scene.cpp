// SPDX-License-Identifier: GPL-2.0-or-later
#include "spatial_view/scene.h"

#include <algorithm>
#include <cmath>

namespace lokatrix {

namespace {

// The index of PA among the entered lengths; PB and PC follow it.
constexpr int kFirstDistanceFromP = 3;

// In the order of PA, PB and PC, so that one index picks both a sphere's centre and its radius.
constexpr std::array<Centre, 3> kCentres = {Centre::kA, Centre::kB, Centre::kC};

Centre CentreNamed(char name) {
  return name == 'A' ? Centre::kA : name == 'B' ? Centre::kB : Centre::kC;
}

// The sides a condition compares name the two spheres it is about: the two
// centres of a reference side ("AB") or the centres of two distances of P
// ("PA", "PB").
InvalidMark MarkOfCondition(const TriangleCondition& condition) {
  InvalidMark mark;
  mark.condition = std::string(condition.first_name) + " + " + condition.second_name + " < " +
                   condition.third_name;
  const std::string third = condition.third_name;
  // A third name without P is a reference side: for PA + PB < AB the two radii cannot span AB, so
  // the spheres around A and B are marked.
  if (third[0] != 'P') {
    mark.kind = InvalidKind::kSpheresApart;
    mark.first = CentreNamed(third[0]);
    mark.second = CentreNamed(third[1]);
    return mark;
  }
  // A sum of P's distance and a reference side shorter than another
  // distance of P: the first sphere lies inside the other.
  const std::string inner =
      condition.first_name[0] == 'P' ? condition.first_name : condition.second_name;
  // For AB + PA < PB the inner name is PA, so A's sphere is marked as lying inside B's.
  mark.kind = InvalidKind::kSphereInside;
  mark.first = CentreNamed(inner[1]);
  mark.second = CentreNamed(third[1]);
  return mark;
}

// Called only once the solver reports the data solved: AC and BC are divisors here and must not be
// zero.
void SolveInDouble(Scene& scene) {
  const auto& v = scene.lengths.values;
  const double ac = v[0], bc = v[1], oc = v[2], pa = v[3], pb = v[4], pc = v[5];
  // Subtracting the sphere equations of A and C leaves x alone: AC = 6 with PA = PC = 5 gives 36 /
  // 12 = 3. y follows likewise from B and C.
  const double x = (ac * ac + (pc * pc - pa * pa)) / (ac * 2);
  const double y = (bc * bc + (pc * pc - pb * pb)) / (bc * 2);
  // The solver found the depth's square not negative; in double it may be a
  // rounding below zero.
  const double depth = std::sqrt(std::max(0.0, pc * pc - x * x - y * y));
  scene.p = Vec3{x, y, oc - depth};
  scene.mirror = Vec3{x, y, oc + depth};
}

// The solver's verdict decides, not the double values. Positions are set only for solved data, a
// mark only for the other stops handled here.
void Judge(Scene& scene) {
  const ViewSolution solution = ViewSolutionOf(scene.lengths.values);
  switch (solution.stop) {
    case SolutionStop::kSolved:
      SolveInDouble(scene);
      scene.p_texts = solution.p;
      scene.mirror_texts = solution.mirror;
      break;
    case SolutionStop::kImpossibleTriangle:
      // A negative index names no condition and must not reach the table; the mark then stays
      // kNone.
      if (solution.first_condition >= 0)
        scene.invalid = MarkOfCondition(kTriangleConditions[solution.first_condition]);
      break;
    case SolutionStop::kZeroDivisorOfX:
      scene.invalid = {InvalidKind::kCentresCoincide, Centre::kA, Centre::kC, "AC = 0"};
      break;
    case SolutionStop::kZeroDivisorOfY:
      scene.invalid = {InvalidKind::kCentresCoincide, Centre::kB, Centre::kC, "BC = 0"};
      break;
    case SolutionStop::kNegativeDepth:
      scene.invalid = {InvalidKind::kCirclePassesBy, Centre::kA, Centre::kB, "t < 0"};
      break;
    default:
      break;
  }
}

}  // namespace

const char* NameOf(Centre centre) {
  return centre == Centre::kA ? "A" : centre == Centre::kB ? "B" : "C";
}

Vec3 PointOf(const Scene& scene, Centre centre) {
  return centre == Centre::kA ? scene.a : centre == Centre::kB ? scene.b : scene.c;
}

// The circle's centre lies on the line through both centres, at a signed distance from the first:
// radii 5 and 5 at distance 6 put it 3 along, with a radius of sqrt(25 - 9) = 4.
std::optional<SpaceCircle> MeetingOf(const Sphere& first, const Sphere& second) {
  const Vec3 between = second.centre - first.centre;
  const double d = Length(between);
  if (d == 0) return std::nullopt;
  const double along =
      (d * d + first.radius * first.radius - second.radius * second.radius) / (2 * d);
  const double squared = first.radius * first.radius - along * along;
  // A zero, as when the spheres touch, still gives a circle, of radius zero.
  if (squared < 0) return std::nullopt;
  const Vec3 normal = (1 / d) * between;
  return SpaceCircle{first.centre + along * normal, normal, std::sqrt(squared), first.centre_name,
                     second.centre_name};
}

Scene SceneOf(const EnteredLengths& lengths) {
  Scene scene;
  scene.lengths = lengths;
  // Keeps the later reads within the six values, whatever count the caller gives.
  scene.lengths.count = std::clamp(lengths.count, 0, 6);
  // Lengths not yet entered count as zero, whatever the array holds, so the points start at O and
  // move out as lengths arrive.
  const auto value = [&scene](int i) -> double {
    return scene.lengths.count > i ? scene.lengths.values[i] : 0.0;
  };
  scene.c = {0, 0, value(2)};
  scene.a = {value(0), 0, value(2)};
  scene.b = {0, value(1), value(2)};
  for (int i = 0; i < 3; ++i) {
    if (scene.lengths.count > kFirstDistanceFromP + i)
      scene.spheres.push_back(
          {kCentres[i], PointOf(scene, kCentres[i]), value(kFirstDistanceFromP + i)});
  }
  for (std::size_t i = 0; i < scene.spheres.size(); ++i) {
    for (std::size_t j = i + 1; j < scene.spheres.size(); ++j) {
      if (auto meeting = MeetingOf(scene.spheres[i], scene.spheres[j]))
        scene.meetings.push_back(*meeting);
    }
  }
  if (scene.lengths.count == 6) Judge(scene);
  return scene;
}

SpaceBox BoxOf(const Scene& scene) {
  // Starting from O keeps it in the box and gives the box a valid extent even before a length is
  // entered.
  SpaceBox box{scene.o, scene.o};
  const auto hold = [&box](Vec3 low, Vec3 high) {
    box.low = {std::min(box.low.x, low.x), std::min(box.low.y, low.y), std::min(box.low.z, low.z)};
    box.high = {std::max(box.high.x, high.x), std::max(box.high.y, high.y),
                std::max(box.high.z, high.z)};
  };
  for (const Vec3 point : {scene.a, scene.b, scene.c}) hold(point, point);
  for (const Sphere& sphere : scene.spheres) {
    const Vec3 r{sphere.radius, sphere.radius, sphere.radius};
    hold(sphere.centre - r, sphere.centre + r);
  }
  return box;
}

}  // namespace lokatrix
