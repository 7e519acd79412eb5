// SPDX-License-Identifier: GPL-2.0-or-later
// The set views put the centres and P where an orthographic projection along
// their stated directions does, and the view turns and zooms within its
// limits.

#include "spatial_view/projection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "spatial_view/raster.h"
#include "spatial_view/turns.h"
#include "spatial_view/view_drawing.h"

namespace lokatrix {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A set view as it is stated: the picture's right and up in space.
struct StatedView {
  const char* name;
  SetView view;
  Vec3 right;
  Vec3 up;
};

const StatedView kViews[] = {
    {"Front", SetView::kFront, {0, 1, 0}, {0, 0, 1}},  // along -X, Y to the right
    {"Top", SetView::kTop, {0, 1, 0}, {-1, 0, 0}},     // along -Z
    {"Side", SetView::kSide, {1, 0, 0}, {0, 0, 1}},    // along +Y
};

class SetViewCase : public testing::TestWithParam<StatedView> {};

// The worked example: A(3; 0; 10), B(0; 4; 10), C(0; 0; 10), radii 5; the box
// holds O and the spheres: x from -5 to 8, y from -5 to 9, z from 0 to 15.
constexpr Vec3 kLow{-5, -5, 0};
constexpr Vec3 kHigh{8, 9, 15};

PicturePoint Stated(const StatedView& view, Vec3 point) {
  const Vec3 middle = 0.5 * (kLow + kHigh);
  const double scale = 0.9 * std::min(kWidth, kHeight) / Length(kHigh - kLow);
  const Vec3 d = point - middle;
  return {kWidth / 2.0 + scale * Dot(d, view.right), kHeight / 2.0 - scale * Dot(d, view.up)};
}

TEST_P(SetViewCase, CentresAndPLandWhereTheViewPutsThem) {
  const StatedView& view = GetParam();
  const Scene scene = SceneOf({6, {3, 4, 10, 5, 5, 5}});
  const SpaceBox box = BoxOf(scene);
  ASSERT_EQ(Length(box.low - kLow), 0);
  ASSERT_EQ(Length(box.high - kHigh), 0);
  const Projection projection = ProjectionOf(box, AnglesOf(view.view), kWidth, kHeight);
  const Vec3 p{1.5, 2, 10 - std::sqrt(18.75)};
  for (const Vec3 point : {scene.a, scene.b, scene.c, p}) {
    const PicturePoint got = Project(projection, point);
    const PicturePoint want = Stated(view, point);
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
  }
  // The picture shows P's cross there, white.
  const ViewDrawing drawing = DrawView(scene, AnglesOf(view.view), kWidth, kHeight);
  const std::vector<std::uint8_t> rgba = RasterisedView(drawing);
  const PicturePoint at = Stated(view, p);
  const std::size_t pixel =
      4 * (static_cast<std::size_t>(at.y) * kWidth + static_cast<std::size_t>(at.x));
  EXPECT_GE(rgba[pixel], 0xC0);
  EXPECT_GE(rgba[pixel + 1], 0xC0);
  EXPECT_GE(rgba[pixel + 2], 0xC0);
}

INSTANTIATE_TEST_SUITE_P(Views, SetViewCase, testing::ValuesIn(kViews),
                         [](const testing::TestParamInfo<StatedView>& param) {
                           return param.param.name;
                         });

TEST(Turning, HalfADegreeACssPixelWithinThePitchLimit) {
  const ViewAngles start = AnglesOf(SetView::kFront);
  const ViewAngles turned = TurnedBy(start, 20, -10);
  EXPECT_DOUBLE_EQ(turned.yaw, -10);
  EXPECT_DOUBLE_EQ(turned.pitch, -5);
  EXPECT_DOUBLE_EQ(TurnedBy(start, 0, 1000).pitch, 89);
  EXPECT_DOUBLE_EQ(TurnedBy(start, 0, -1000).pitch, -89);
  EXPECT_DOUBLE_EQ(TurnedBy(AnglesOf(SetView::kTop), 0, 1).pitch, 89);
  EXPECT_DOUBLE_EQ(TurnedBy({179, 0, 1}, -4, 0).yaw, -179);
}

TEST(Turning, ZoomStaysWithinAQuarterAndEight) {
  EXPECT_DOUBLE_EQ(ZoomedBy({0, 0, 1}, 2).zoom, 2);
  EXPECT_DOUBLE_EQ(ZoomedBy({0, 0, 1}, 100).zoom, 8);
  EXPECT_DOUBLE_EQ(ZoomedBy({0, 0, 1}, 0.01).zoom, 0.25);
}

TEST(Turning, ASetViewIsReachedInAThirdOfASecondTheShortWayRound) {
  const ViewMotion motion{{170, 10, 1}, {-170, 30, 2}, 1000};
  EXPECT_DOUBLE_EQ(AnglesAt(motion, 1000).yaw, 170);
  const ViewAngles half = AnglesAt(motion, 1150);
  EXPECT_NEAR(std::fabs(half.yaw), 180, 1e-9);
  EXPECT_NEAR(half.pitch, 20, 1e-9);
  EXPECT_TRUE(Moving(motion, 1299));
  EXPECT_FALSE(Moving(motion, 1300));
  EXPECT_DOUBLE_EQ(AnglesAt(motion, 1300).yaw, -170);
  EXPECT_DOUBLE_EQ(AnglesAt(motion, 1300).zoom, 2);
}

// Zoomed in eight times on a far-off point, most lines lie far outside the
// picture; they are cut off, and what is inside is drawn.
TEST(Turning, AZoomedViewDrawsWhatFallsInsideIt) {
  const Scene scene = SceneOf({6, {10000, 20000, 50000, 30000, 35000, 29000}});
  const ViewDrawing drawing = DrawView(scene, {25, 20, kMostZoom}, 200, 150);
  double farthest = 0;
  for (const ViewLine& line : drawing.lines) farthest = std::max(farthest, std::fabs(line.from.x));
  EXPECT_GT(farthest, 2 * 200);
  const std::vector<std::uint8_t> rgba = RasterisedView(drawing);
  int lit = 0;
  for (std::size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 0;
  EXPECT_GT(lit, 0);
}

TEST(Turns, SineAndCosineAsTheLibraryGivesThemToAUnitInTheLastPlace) {
  for (double x = -700; x < 700; x += 0.0173) {
    const SineCosine turn = SinCos(x);
    EXPECT_NEAR(turn.sine, std::sin(x), 4.5e-16) << x;
    EXPECT_NEAR(turn.cosine, std::cos(x), 4.5e-16) << x;
  }
  EXPECT_EQ(SinCos(0).sine, 0);
  EXPECT_EQ(SinCos(0).cosine, 1);
}

TEST(Turns, AnglesComeWithinOneTurn) {
  EXPECT_DOUBLE_EQ(WithinOneTurn(190), -170);
  EXPECT_DOUBLE_EQ(WithinOneTurn(-190), 170);
  EXPECT_DOUBLE_EQ(WithinOneTurn(720 + 45), 45);
  EXPECT_DOUBLE_EQ(WithinOneTurn(180), -180);
  EXPECT_DOUBLE_EQ(WithinOneTurn(-3600), 0);
}

}  // namespace
}  // namespace lokatrix
