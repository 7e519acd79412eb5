// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>

#include "screen/palette.h"
#include "screen/screen.h"

// The screen in print colours, the same on every handout, worksheet and
// printed page: white paper, all text in black ink, and the figure's lines
// in colours that stay apart on paper.

namespace lokatrix {

// The print palette by colour number: black becomes the white of the paper,
// white the black of ink, and every other colour a shade that is dark enough
// to print and keeps the hues apart.
extern const std::array<Rgb, 16> kPrintPalette;

// The print palette's colour number of the screen pixel (x, y): its colour
// number, or the black ink (colour 15) for a lit glyph pixel of a printed
// cell, so that all text prints black.
Colour PrintIndexAt(const Screen& screen, int x, int y);

}  // namespace lokatrix
