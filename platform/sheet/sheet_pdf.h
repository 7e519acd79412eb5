// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/sheet/exercise_list.h"
#include "platform/sheet/exercise_run.h"

// The worksheet as an A4 PDF: two exercises a page, each the question's
// screen 12 cm wide with its lengths and room to write, under a line for
// name, class and date; then, from the next odd page on, the answer key with
// each exercise's result lines and steps. Every page's footer names the
// program's version.

namespace lokatrix {

// One screen pixel on paper: 640 pixels make 12 cm.
inline constexpr double kMillimetresPerPixel = 0.1875;

// Where the first exercise's picture stands on its page, in screen pixels
// from the page's top left corner (whole pixels, so that a rendering at one
// dot a screen pixel shows every pixel whole); the second stands
// kSecondPictureDown pixels lower.
inline constexpr int kPictureLeft = 80;
inline constexpr int kPictureTop = 220;
inline constexpr int kSecondPictureDown = 652;

struct Sheet {
  std::vector<Exercise> exercises;
  std::vector<PlayedExercise> played;  // one for each exercise
  // A line under the title, such as how to make the sheet again; may be
  // empty.
  std::string note;
};

// The PDF's bytes, or empty with error set.
std::string SheetPdf(const Sheet& sheet, std::string& error);

}  // namespace lokatrix
