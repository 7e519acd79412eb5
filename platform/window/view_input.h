// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <SDL.h>

#include <string_view>

#include "spatial_view/projection.h"
#include "spatial_view/scene.h"

// What the spatial view's window follows and how it is turned: the lengths
// the calculation has taken, from the display back end's calls, and the
// mouse and keys of the view's own window. Keys that do not turn or zoom it
// are the program's, as if typed in the screen's window.

namespace lokatrix {

// Degrees an arrow key turns the view, and how much + and - zoom it.
inline constexpr double kKeyDegrees = 5;
inline constexpr double kKeyZoom = 1.25;
// How much a wheel's notch zooms.
inline constexpr double kWheelZoom = 1.1;

struct ViewControl {
  EnteredLengths lengths;
  Scene scene = SceneOf({});
  ViewAngles angles = AnglesOf(SetView::kStart);
};

// A new calculation: no length yet.
void ClearLengths(ViewControl& view);
// Length index (0-5: AC, BC, OC, PA, PB, PC) taken; a later one is forgotten.
void TakeLength(ViewControl& view, int index, float length);

// Turns or zooms the view for a key press in its window: the arrow keys
// turn it, + and - (also on the keypad, and = beside -) zoom it. False,
// changing nothing, for any other key, which is then the program's.
bool TurnByKey(ViewAngles& angles, SDL_Keycode key);

// Whether typed text is what a zoom key types, which the view has taken.
bool IsZoomText(std::string_view text);

// A drag with the left button by dx, dy window pixels.
void TurnByDrag(ViewAngles& angles, int dx, int dy);

}  // namespace lokatrix
