// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/view_input.h"

#include <gtest/gtest.h>

namespace lokatrix {
namespace {

// One key press to try: TurnByKey works on a copy of from and must leave it equal to expected.
// Both are written as yaw, pitch, zoom in that order.
struct KeyCase {
  SDL_Keycode key;
  ViewAngles from;
  ViewAngles expected;
};

TEST(ViewInput, KeysTurnAndZoomWithinTheLimits) {
  // A turning key moves its angle by 5 degrees, so yaw 178 goes to 183, which wraps to -177. A
  // zoom key multiplies or divides by 1.25, held between 0.25 and 8.
  const KeyCase cases[] = {
      {SDLK_LEFT, {25, 20, 1}, {30, 20, 1}},
      {SDLK_RIGHT, {25, 20, 1}, {20, 20, 1}},
      {SDLK_UP, {25, 20, 1}, {25, 15, 1}},
      {SDLK_DOWN, {25, 20, 1}, {25, 25, 1}},
      // The tilt stops at 89 degrees; the yaw goes round.
      {SDLK_DOWN, {0, 87, 1}, {0, 89, 1}},
      {SDLK_UP, {0, -88, 1}, {0, -89, 1}},
      {SDLK_LEFT, {178, 0, 1}, {-177, 0, 1}},
      {SDLK_PLUS, {0, 0, 1}, {0, 0, 1.25}},
      {SDLK_KP_PLUS, {0, 0, 1}, {0, 0, 1.25}},
      {SDLK_EQUALS, {0, 0, 1}, {0, 0, 1.25}},
      {SDLK_MINUS, {0, 0, 1}, {0, 0, 0.8}},
      {SDLK_KP_MINUS, {0, 0, 0.25}, {0, 0, 0.25}},
      {SDLK_KP_PLUS, {0, 0, 8}, {0, 0, 8}},
  };
  for (const KeyCase& c : cases) {
    ViewAngles angles = c.from;
    // True is expected even where a limit leaves the angles as they were, as with minus at zoom
    // 0.25.
    EXPECT_TRUE(TurnByKey(angles, c.key)) << SDL_GetKeyName(c.key);
    EXPECT_DOUBLE_EQ(angles.yaw, c.expected.yaw) << SDL_GetKeyName(c.key);
    EXPECT_DOUBLE_EQ(angles.pitch, c.expected.pitch) << SDL_GetKeyName(c.key);
    EXPECT_DOUBLE_EQ(angles.zoom, c.expected.zoom) << SDL_GetKeyName(c.key);
  }
}

TEST(ViewInput, TheProgramsKeysAreNotTheViews) {
  for (const SDL_Keycode key : {SDLK_0, SDLK_5, SDLK_COMMA, SDLK_PERIOD, SDLK_BACKSPACE,
                                SDLK_RETURN, SDLK_KP_ENTER, SDLK_i, SDLK_ESCAPE, SDLK_KP_5}) {
    ViewAngles angles{25, 20, 1};
    EXPECT_FALSE(TurnByKey(angles, key)) << SDL_GetKeyName(key);
    EXPECT_EQ(angles.yaw, 25);
    EXPECT_EQ(angles.pitch, 20);
  }
  // Zooming is also recognised from typed text, where a comma or a digit must be refused just as
  // their keys are above.
  EXPECT_TRUE(IsZoomText("+"));
  EXPECT_TRUE(IsZoomText("-"));
  EXPECT_FALSE(IsZoomText(","));
  EXPECT_FALSE(IsZoomText("5"));
}

TEST(ViewInput, HalfADegreeAPixelOfDrag) {
  ViewAngles angles{25, 20, 1};
  // 40 pixels across take 20 from the yaw, 25 to 5; 20 pixels down add 10 to the pitch, 20 to 30.
  TurnByDrag(angles, 40, 20);
  EXPECT_DOUBLE_EQ(angles.yaw, 5);
  EXPECT_DOUBLE_EQ(angles.pitch, 30);
  // Carries on from pitch 30: 500 degrees more would be asked for, and the tilt stops at 89.
  TurnByDrag(angles, 0, 1000);
  EXPECT_DOUBLE_EQ(angles.pitch, 89);
}

TEST(ViewInput, FollowsTheLengthsAndTheClearedScreen) {
  ViewControl view;
  const float lengths[] = {3, 4, 10, 5, 5, 5};
  for (int i = 0; i < 6; ++i) TakeLength(view, i, lengths[i]);
  EXPECT_EQ(view.lengths.count, 6);
  EXPECT_EQ(view.scene.spheres.size(), 3u);
  ASSERT_TRUE(view.scene.p.has_value());
  TakeLength(view, 6, 1);  // no seventh length
  EXPECT_EQ(view.lengths.count, 6);
  ClearLengths(view);
  EXPECT_EQ(view.lengths.count, 0);
  EXPECT_TRUE(view.scene.spheres.empty());
  EXPECT_FALSE(view.scene.p.has_value());
  // Numbering starts again from 0 after clearing, and one length alone gives no spheres yet.
  TakeLength(view, 0, 3);
  EXPECT_EQ(view.lengths.count, 1);
  EXPECT_TRUE(view.scene.spheres.empty());
}

}  // namespace
}  // namespace lokatrix
