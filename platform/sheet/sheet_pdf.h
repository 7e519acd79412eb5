// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/sheet/exercise_list.h"
#include "platform/sheet/exercise_run.h"

// Worksheets as A4 PDF: each exercise with its task, its lengths, the
// question's screen 8 cm wide and ruled room to work, one or two a page, and
// one line for name, class and date on each student's sheet; each version's
// sheet from an odd page. Then the answer key: the answers in a table, then
// each exercise's result lines and steps, after the worksheets from the next
// odd page or in a PDF of its own. Every page's footer names the program's
// version.

namespace lokatrix {

// One screen pixel on paper: 640 pixels make 8 cm, which leaves the rest
// of the page to work on.
inline constexpr double kMillimetresPerPixel = 0.125;

// Where the first exercise's picture stands on its page, in screen pixels
// from the page's top left corner (whole pixels, so that a rendering at one
// dot a screen pixel shows every pixel whole); with two exercises a page the
// second stands kSecondPictureDown pixels lower.
inline constexpr int kPictureLeft = 120;
inline constexpr int kPictureTop = 344;
inline constexpr int kSecondPictureDown = 1000;

// The task every exercise sets, and the tolerance the key grants.
inline constexpr char kTask[] =
    "Számítsd ki a P pont koordinátáit, vagy indokold, miért hibásak az adatok!";
inline constexpr char kTolerance[] = "A harmadik tizedesjegyben ±0,001 eltérés elfogadható.";
// Under the key's table when a star there marks an exercise whose screen
// shows another outcome or other decimals than the exact answer.
inline constexpr char kScreenDiffers[] =
    "* Itt a képernyő mást mutat; a feladat levezetésének végén áll, mit és miért. A pontos "
    "válasz a mérvadó.";

struct Sheet {
  // Version after version, each of the same number of exercises.
  std::vector<Exercise> exercises;
  std::vector<PlayedExercise> played;  // one for each exercise
  // Lettered A, B, ... when more than one.
  std::size_t versions = 1;
  std::size_t per_page = 2;  // 1 or 2
  // A line under the key's title, such as how to make the sheet again; may
  // be empty. The worksheets never show it.
  std::string note;
};

// What a PDF holds: the worksheets and then the key, or one of them.
enum class SheetPart : unsigned char { kBoth, kWorksheets, kKey };

// The PDF's bytes, or empty with error set.
std::string SheetPdf(const Sheet& sheet, SheetPart part, std::string& error);

}  // namespace lokatrix
