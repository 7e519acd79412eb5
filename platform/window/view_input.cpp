// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/view_input.h"

namespace lokatrix {

void ClearLengths(ViewControl& view) {
  view.lengths = {};
  view.scene = SceneOf(view.lengths);
}

// An index outside the array changes nothing. The count becomes index + 1, so taking index 1 again
// when four lengths are in drops it from 4 to 2; the values at 2 and 3 stay in the array but are
// no longer counted.
void TakeLength(ViewControl& view, int index, float length) {
  if (index < 0 || index >= static_cast<int>(view.lengths.values.size())) return;
  view.lengths.values[static_cast<std::size_t>(index)] = length;
  view.lengths.count = index + 1;
  view.scene = SceneOf(view.lengths);
}

bool TurnByKey(ViewAngles& angles, SDL_Keycode key) {
  // A key's turn in the drag's pixels, so that both keep the same limits.
  constexpr double kStep = kKeyDegrees / kDegreesPerCssPixel;
  switch (key) {
    case SDLK_LEFT:
      angles = TurnedBy(angles, -kStep, 0);
      return true;
    case SDLK_RIGHT:
      angles = TurnedBy(angles, kStep, 0);
      return true;
    case SDLK_UP:
      angles = TurnedBy(angles, 0, -kStep);
      return true;
    case SDLK_DOWN:
      angles = TurnedBy(angles, 0, kStep);
      return true;
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
    case SDLK_EQUALS:
      angles = ZoomedBy(angles, kKeyZoom);
      return true;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      // The reciprocal, 1 / 1.25 = 0.8, so that the factors of one + and one - multiply to 1.
      angles = ZoomedBy(angles, 1 / kKeyZoom);
      return true;
    default:
      return false;
  }
}

// The whole text must match: "+1" is not zoom text.
bool IsZoomText(std::string_view text) { return text == "+" || text == "-" || text == "="; }

void TurnByDrag(ViewAngles& angles, int dx, int dy) { angles = TurnedBy(angles, dx, dy); }

}  // namespace lokatrix
