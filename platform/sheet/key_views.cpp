// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sheet/key_views.h"

#include <charconv>
#include <string>

#include "platform/print/print_colours.h"
#include "spatial_view/cairo_view.h"
#include "spatial_view/view_drawing.h"

namespace lokatrix {

namespace {

// The view is laid out as the screen's 640x480 picture would be, so that its
// lines and labels keep the proportions they have on the screen, then scaled.
constexpr int kDrawingWidth = 640;
constexpr int kDrawingHeight = 480;

}  // namespace

EnteredLengths LengthsOf(const Exercise& exercise) {
  EnteredLengths lengths;
  for (std::size_t i = 0; i < exercise.lengths.size(); ++i) {
    // The field's text has a decimal comma; read without the locale.
    std::string text = exercise.lengths[i];
    for (char& c : text)
      if (c == ',') c = '.';
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    lengths.values[i] = value;
  }
  lengths.count = static_cast<int>(exercise.lengths.size());
  return lengths;
}

void StrokeKeyView(cairo_t* cr, const EnteredLengths& lengths, const ViewAngles& angles,
                   double left, double top, double width) {
  const ViewDrawing drawing = DrawView(SceneOf(lengths), angles, kDrawingWidth, kDrawingHeight);
  const double scale = width / kDrawingWidth;
  cairo_save(cr);
  cairo_translate(cr, left, top);
  cairo_scale(cr, scale, scale);
  StrokeView(cr, drawing, kPrintPalette, kPrintPalette[0]);
  cairo_rectangle(cr, 0, 0, kDrawingWidth, kDrawingHeight);
  cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
  cairo_set_line_width(cr, 0.6 / scale);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace lokatrix
