// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

#include "screen/screen.h"

// Snapshots of the screen for handouts and tests. Each is written beside its
// path first and renamed into place, so a failed write never leaves a
// half-written file where the snapshot was to be.

namespace lokatrix {

// The picture as a 640x480 PNG with a 16-entry palette, each pixel's index
// its colour number. Returns an empty text, or what went wrong.
std::string WritePngSnapshot(const Screen& screen, const std::string& path);

// The character grid as UTF-8 text: 30 lines of 80 characters, a cell never
// printed shown as a blank. Returns an empty text, or what went wrong.
std::string WriteTextSnapshot(const Screen& screen, const std::string& path);

// The character grid as WriteTextSnapshot writes it.
std::string TextOfScreen(const Screen& screen);

}  // namespace lokatrix
