// SPDX-License-Identifier: GPL-2.0-or-later
// The view stroked by cairo shows what the rasterised picture shows: P's
// cross where the projection puts it, the background away from the lines,
// and in a PDF the labels as text that pdftotext reads back.

#include "spatial_view/cairo_view.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "spatial_view/raster.h"
#include "tests/support/scratch_directory.h"

namespace lokatrix {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

ViewDrawing WorkedExampleFromTheFront() {
  return DrawView(SceneOf({6, {3, 4, 10, 5, 5, 5}}), AnglesOf(SetView::kFront), kWidth, kHeight);
}

// The lines alone: cairo sets the labels in a font of its own.
TEST(CairoView, StrokesTheLinesTheRasteriserDraws) {
  ViewDrawing drawing = WorkedExampleFromTheFront();
  drawing.labels.clear();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  StrokeView(cr, drawing, kPalette, kPalette[0]);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const std::vector<std::uint8_t> raster = RasterisedView(drawing);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // Where the rasteriser's line or label covers a pixel fully, cairo has ink
  // there too; where it has nothing within two pixels, cairo has nothing.
  int inked = 0, mismatched = 0, strong = 0, missing = 0;
  for (int y = 2; y < kHeight - 2; ++y) {
    for (int x = 2; x < kWidth - 2; ++x) {
      const std::uint32_t cairo_pixel =
          *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x) & 0xFFFFFF;
      bool near_ink = false;
      for (int dy = -2; dy <= 2 && !near_ink; ++dy)
        for (int dx = -2; dx <= 2 && !near_ink; ++dx) {
          const std::uint8_t* p = &raster[4 * ((y + dy) * kWidth + x + dx)];
          near_ink = p[0] != 0 || p[1] != 0 || p[2] != 0;
        }
      if (!near_ink && cairo_pixel != 0) ++mismatched;
      if (near_ink) ++inked;
      const std::uint8_t* here = &raster[4 * (y * kWidth + x)];
      if (std::max({here[0], here[1], here[2]}) >= 0xC0) {
        ++strong;
        if (cairo_pixel == 0) ++missing;
      }
    }
  }
  cairo_surface_destroy(surface);
  EXPECT_GT(inked, 1000);
  EXPECT_LT(mismatched, 0.01 * inked);
  EXPECT_GT(strong, 1000);
  EXPECT_LT(missing, 0.05 * strong);
}

TEST(CairoView, APdfCarriesTheLabelsAsText) {
  const ScratchDirectory scratch("cairo-view");
  const std::string pdf = (scratch.path / "view.pdf").string();
  cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  StrokeView(cr, WorkedExampleFromTheFront(), kPalette, kPalette[0]);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  const std::string text = (scratch.path / "view.txt").string();
  ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + text + "'").c_str()), 0);
  std::ifstream file(text);
  std::stringstream read;
  read << file.rdbuf();
  for (const char* label : {"P(1,5; 2; 5,6699)", "P'(1,5; 2; 14,3301)", "PA = 5 m", "PB = 5 m"})
    EXPECT_NE(read.str().find(label), std::string::npos) << label << " in " << read.str();
}

}  // namespace
}  // namespace lokatrix
