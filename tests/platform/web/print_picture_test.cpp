// SPDX-License-Identifier: GPL-2.0-or-later
// The picture the page prints is lokatrix-script's print handout of the same
// keys, pixel for pixel, at each scale the page may print at.

#include "platform/web/print_picture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "app/cycle.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/script_files.h"
#include "tests/support/typing_person.h"

namespace lokatrix {
namespace {

// The pixel as a canvas holds it: red, green, blue, alpha bytes.
Argb CanvasPixelOf(const png_color& colour) {
  return 0xFF000000u | Argb{colour.blue} << 16 | Argb{colour.green} << 8 | Argb{colour.red};
}

struct PrintCase {
  std::string name;
  std::string lengths;  // each typed with Enter; the picture is the last one seen
  int scale;
};

class PrintPictureTest : public testing::TestWithParam<PrintCase> {};

TEST_P(PrintPictureTest, IsTheScriptsPrintHandout) {
  const PrintCase& test = GetParam();
  std::vector<std::vector<Key>> typed;
  std::string script;
  std::istringstream lengths(test.lengths);
  for (std::string length; lengths >> length;) {
    typed.push_back(KeysOf(length + "\r"));
    script += length + "{Enter}";
  }
  TypingPerson person(typed);
  Screen screen;
  Play(RunProgram(screen), screen, person);
  const std::vector<Argb> printed = PrintPicture(person.seen.back(), test.scale);

  ScratchDirectory scratch("print-picture");
  const ScriptRun run = RunScript(
      scratch.path, script + "{shot --print --scale=" + std::to_string(test.scale) + " shot.png}");
  ASSERT_EQ(run.status, 0) << run.errors;
  const IndexedPng handout = ReadPng(scratch.path / "shot.png");
  ASSERT_EQ(handout.width, static_cast<png_uint_32>(kScreenWidth * test.scale));
  ASSERT_EQ(printed.size(), handout.pixels.size());
  std::size_t differing = 0;
  for (std::size_t at = 0; at < printed.size(); ++at) {
    differing += printed[at] != CanvasPixelOf(handout.palette.at(handout.pixels[at]));
  }
  EXPECT_EQ(differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(Screens, PrintPictureTest,
                         testing::Values(PrintCase{"WorkedExampleAtScale3", "3 4 10 5 5 5", 3},
                                         PrintCase{"InvalidDataAtScale1", "3 4 10 20 1 5", 1},
                                         PrintCase{"HalfwayAtScale2", "3 4 10", 2}),
                         [](const testing::TestParamInfo<PrintCase>& param) {
                           return param.param.name;
                         });

// A scale out of range is brought within it, never an empty or huge picture.
TEST(PrintPictureScaleTest, IsBroughtWithinRange) {
  const Screen screen;
  EXPECT_EQ(PrintPicture(screen, 0).size(), std::size_t{kScreenWidth} * kScreenHeight);
  EXPECT_EQ(PrintPicture(screen, 100).size(),
            std::size_t{kScreenWidth} * kScreenHeight * kMaxPrintScale * kMaxPrintScale);
}

}  // namespace
}  // namespace lokatrix
