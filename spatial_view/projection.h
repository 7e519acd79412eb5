// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "spatial_view/scene.h"

// The view's orthographic projection and how it is turned. Z is up. The eye
// looks from the direction (cos pitch cos yaw, cos pitch sin yaw, sin pitch)
// towards the centre of the box that holds O, A, B, C and the spheres; the
// picture's right is (-sin yaw, cos yaw, 0) and its up the eye's direction
// crossed with the right. The box's bounding sphere fills the smaller side of
// the picture less a 5 % margin on each side, whatever the turn, times the
// zoom.

namespace lokatrix {

struct ViewAngles {
  double yaw = 0;    // degrees about Z
  double pitch = 0;  // degrees above the horizontal
  double zoom = 1;
};

// Front: looks along -X, Y to the right. Top: along -Z, Y to the right and
// -X up. Side: along +Y, X to the right. The starting view looks from the
// front, somewhat from the right and from above.
enum class SetView : int { kStart = 0, kFront = 1, kTop = 2, kSide = 3 };
ViewAngles AnglesOf(SetView view);

inline constexpr double kDegreesPerCssPixel = 0.5;
// Turning by hand keeps the pitch within this; a set view may be straight
// from above.
inline constexpr double kMostPitch = 89;
inline constexpr double kLeastZoom = 0.25;
inline constexpr double kMostZoom = 8;
inline constexpr double kMargin = 0.05;

// Turned by a drag of dx, dy CSS pixels (right and down): right turns the
// scene to the right (yaw down), down tilts it to show more of its top.
ViewAngles TurnedBy(ViewAngles angles, double dx, double dy);
// The zoom times factor, within its limits.
ViewAngles ZoomedBy(ViewAngles angles, double factor);

struct Projection {
  Vec3 centre;
  Vec3 right;
  Vec3 up;
  Vec3 eye;      // towards the viewer
  double scale;  // device pixels a metre
  double middle_x;
  double middle_y;
};

struct PicturePoint {
  double x;
  double y;
};

// The projection of the scene's box at these angles into a picture of
// width x height device pixels.
Projection ProjectionOf(const SpaceBox& box, const ViewAngles& angles, int width, int height);

// Where a point of space lands in the picture, in device pixels from its top
// left corner.
PicturePoint Project(const Projection& projection, Vec3 point);

// A set view's change animated: from the angles shown to the set view's, in
// kAnimationMs, yaw the short way round.
inline constexpr double kAnimationMs = 300;
struct ViewMotion {
  ViewAngles from;
  ViewAngles to;
  double start_ms = 0;
};
// The angles at now_ms; to once the animation is over.
ViewAngles AnglesAt(const ViewMotion& motion, double now_ms);
bool Moving(const ViewMotion& motion, double now_ms);

}  // namespace lokatrix
