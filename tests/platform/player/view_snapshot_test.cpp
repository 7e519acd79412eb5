// SPDX-License-Identifier: GPL-2.0-or-later
// The view's PNG, compressed by runs alone, reads back through libpng as the
// very pixels it was made from: the view itself, and pictures that try the
// runs' edges (runs across rows, runs longer than a match, bytes that never
// repeat).

#include "platform/player/view_snapshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/player/run_length_png.h"
#include "platform/print/print_colours.h"
#include "spatial_view/projection.h"
#include "spatial_view/raster.h"
#include "tests/support/rgba_png.h"
#include "tests/support/scratch_directory.h"

namespace lokatrix {
namespace {

struct Picture {
  const char* name;
  int width;
  int height;
  std::vector<std::uint8_t> rgba;
};

std::vector<std::uint8_t> Opaque(std::vector<std::uint8_t> rgb) {
  std::vector<std::uint8_t> rgba;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
  }
  return rgba;
}

std::vector<Picture> Pictures() {
  std::vector<Picture> pictures;
  const ViewDrawing view =
      DrawView(SceneOf({6, {3, 4, 10, 5, 5, 5}}), AnglesOf(SetView::kStart), 320, 240);
  pictures.push_back({"View", 320, 240, RasterisedView(view)});
  pictures.push_back({"OnePixel", 1, 1, Opaque({7, 8, 9})});
  pictures.push_back({"BlackAcrossRows", 300, 3, Opaque(std::vector<std::uint8_t>(2700, 0))});
  std::vector<std::uint8_t> runs;
  for (int i = 0; i < 997 * 3; ++i) runs.push_back(static_cast<std::uint8_t>((i / 259) * 37));
  pictures.push_back({"RunsOfEveryLength", 997, 1, Opaque(runs)});
  std::mt19937 random(29);
  std::vector<std::uint8_t> noise(64 * 48 * 3);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random() % 3 == 0 ? random() : 0);
  pictures.push_back({"SparseNoise", 64, 48, Opaque(noise)});
  return pictures;
}

TEST(RunLengthPng, ReadsBackAsThePixelsItWasMadeFrom) {
  const ScratchDirectory scratch("run-length-png");
  for (const Picture& picture : Pictures()) {
    const std::string path = (scratch.path / (std::string(picture.name) + ".png")).string();
    std::ofstream(path, std::ios::binary)
        << EncodeRunLengthPng(picture.rgba.data(), picture.width, picture.height);
    const RgbaPng read = ReadRgbaPng(path);
    EXPECT_EQ(read.width, static_cast<unsigned>(picture.width)) << picture.name;
    EXPECT_EQ(read.height, static_cast<unsigned>(picture.height)) << picture.name;
    EXPECT_TRUE(read.rgba == picture.rgba) << picture.name;
  }
}

TEST(RunLengthPng, TheViewIsMuchSmallerThanItsPixels) {
  const std::string png = EncodeViewPng({6, {3, 4, 10, 5, 5, 5}}, {});
  EXPECT_LT(png.size(), 640u * 480 * 3 / 10);
}

// With --print the view is the rasteriser's picture in print colours, on
// white paper, as the page's printout puts it; without, in the screen's.
TEST(ViewSnapshot, PrintColoursWithPrint) {
  const ScratchDirectory scratch("view-print");
  const EnteredLengths lengths{6, {3, 4, 10, 5, 5, 5}};
  const ViewDrawing drawing = DrawView(SceneOf(lengths), AnglesOf(SetView::kStart), 160, 120);
  for (const bool print : {false, true}) {
    ViewOptions options;
    options.width = 160;
    options.height = 120;
    options.print = print;
    const std::string path = (scratch.path / (print ? "print.png" : "screen.png")).string();
    std::ofstream(path, std::ios::binary) << EncodeViewPng(lengths, options);
    const std::array<Rgb, 16>& palette = print ? kPrintPalette : kPalette;
    const RgbaPng read = ReadRgbaPng(path);
    EXPECT_TRUE(read.rgba == RasterisedView(drawing, palette, palette[0])) << print;
    // The corner is background: white paper or the screen's black.
    const std::uint8_t corner = print ? 255 : 0;
    EXPECT_EQ(read.rgba[0], corner);
    EXPECT_EQ(read.rgba[1], corner);
    EXPECT_EQ(read.rgba[2], corner);
  }
}

}  // namespace
}  // namespace lokatrix
