// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "spatial_view/scene.h"

// The spatial view told in Hungarian, for the text view and screen readers.

namespace lokatrix {

// One paragraph: the frame's points, each sphere entered so far, and where
// the spheres meet or why they describe no point; the numbers as the steps
// write them ("Az A középpontú, 5 m sugarú gömb ...; a három gömb két pontban
// metszi egymást: P(1,5; 2; 5,6699) és P'(1,5; 2; 14,3301).").
std::string ViewDescription(const Scene& scene);

}  // namespace lokatrix
