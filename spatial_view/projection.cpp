// SPDX-License-Identifier: GPL-2.0-or-later
#include "spatial_view/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "spatial_view/turns.h"

namespace lokatrix {

namespace {

// Turns view angles into a projection, and points of space into picture positions. Dragging,
// zooming and the set views each yield angles; an animation blends two of them for a given moment.
// The angles and the scene's box then make a projection, which is applied to one point at a time;
// nothing is kept between calls.
double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// Before anything is entered the box is a point; a metre gives it a size.
constexpr double kLeastRadius = 1;

}  // namespace

ViewAngles AnglesOf(SetView view) {
  switch (view) {
    case SetView::kFront:
      return {0, 0, 1};
    case SetView::kTop:
      return {0, 90, 1};
    case SetView::kSide:
      return {-90, 0, 1};
    case SetView::kStart:
      break;
  }
  return {25, 20, 1};
}

ViewAngles TurnedBy(ViewAngles angles, double dx, double dy) {
  angles.yaw = WithinOneTurn(angles.yaw - dx * kDegreesPerCssPixel);
  // The clamp also brings the top view's 90 degrees down to 89 at the first drag.
  angles.pitch = std::clamp(angles.pitch + dy * kDegreesPerCssPixel, -kMostPitch, kMostPitch);
  return angles;
}

ViewAngles ZoomedBy(ViewAngles angles, double factor) {
  angles.zoom = std::clamp(angles.zoom * factor, kLeastZoom, kMostZoom);
  return angles;
}

Projection ProjectionOf(const SpaceBox& box, const ViewAngles& angles, int width, int height) {
  const double yaw = Radians(angles.yaw);
  const double pitch = Radians(std::clamp(angles.pitch, -90.0, 90.0));
  Projection projection;
  projection.centre = 0.5 * (box.low + box.high);
  const SineCosine y = SinCos(yaw);
  const SineCosine p = SinCos(pitch);
  projection.eye = {p.cosine * y.cosine, p.cosine * y.sine, p.sine};
  projection.right = {-y.sine, y.cosine, 0};
  // Eye and right are perpendicular unit vectors, so up needs no normalising; from the top at yaw
  // 0 it is (-1, 0, 0).
  projection.up = Cross(projection.eye, projection.right);
  const double radius = std::max(kLeastRadius, 0.5 * Length(box.high - box.low));
  const double side = std::min(width, height);
  // A side of 400 pixels, a radius of 2 m and zoom 1 give 400 * 0.9 / 4 = 90 pixels a metre.
  projection.scale =
      std::clamp(angles.zoom, kLeastZoom, kMostZoom) * side * (1 - 2 * kMargin) / (2 * radius);
  projection.middle_x = width / 2.0;
  projection.middle_y = height / 2.0;
  return projection;
}

PicturePoint Project(const Projection& projection, Vec3 point) {
  const Vec3 from_centre = point - projection.centre;
  return {projection.middle_x + projection.scale * Dot(from_centre, projection.right),
          projection.middle_y - projection.scale * Dot(from_centre, projection.up)};
}

bool Moving(const ViewMotion& motion, double now_ms) {
  // A time before the start counts as moving too; the clamp in AnglesAt then holds the first
  // angles.
  return now_ms - motion.start_ms < kAnimationMs;
}

ViewAngles AnglesAt(const ViewMotion& motion, double now_ms) {
  if (!Moving(motion, now_ms)) return motion.to;
  const double linear = std::clamp((now_ms - motion.start_ms) / kAnimationMs, 0.0, 1.0);
  // Eased in and out, so that the turn starts and stops softly.
  const double k = linear * linear * (3 - 2 * linear);
  // From 170 to -170 degrees the difference of -340 becomes 20, so the yaw crosses 180 instead of
  // going back round.
  const double yaw_turn = WithinOneTurn(motion.to.yaw - motion.from.yaw);
  return {WithinOneTurn(motion.from.yaw + k * yaw_turn),
          motion.from.pitch + k * (motion.to.pitch - motion.from.pitch),
          motion.from.zoom + k * (motion.to.zoom - motion.from.zoom)};
}

}  // namespace lokatrix
