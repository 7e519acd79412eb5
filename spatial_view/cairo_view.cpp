// SPDX-License-Identifier: GPL-2.0-or-later
#include "spatial_view/cairo_view.h"

namespace lokatrix {

namespace {

// Draws a view drawing into a cairo context back to front: background, lines, then labels. The
// helper turns 8-bit colours into cairo's 0 to 1 range.
void SetColour(cairo_t* cr, Rgb colour, double alpha) {
  cairo_set_source_rgba(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, alpha);
}

}  // namespace

void StrokeView(cairo_t* cr, const ViewDrawing& drawing, const std::array<Rgb, 16>& palette,
                Rgb background) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, drawing.width, drawing.height);
  // Keeps the rectangle as the path, so that the fill below paints the same box that now clips the
  // lines and labels.
  cairo_clip_preserve(cr);
  SetColour(cr, background, 1);
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const ViewLine& line : drawing.lines) {
    cairo_move_to(cr, line.from.x, line.from.y);
    cairo_line_to(cr, line.to.x, line.to.y);
    cairo_set_line_width(cr, line.width);
    SetColour(cr, palette[line.colour & 15], line.alpha / 255.0);
    cairo_stroke(cr);
  }
  // The screen font's cells are 8 x 16: a monospaced face of that pitch,
  // its baseline three quarters down the cell.
  const double cell = 16.0 * drawing.label_scale;
  cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, cell * 0.8);
  for (const ViewLabel& label : drawing.labels) {
    SetColour(cr, palette[label.colour & 15], 1);
    // A label's point is the top left of its first cell, while cairo starts text on the baseline:
    // at scale 1 that is 12 units lower.
    cairo_move_to(cr, label.at.x, label.at.y + cell * 0.75);
    cairo_show_text(cr, label.text.c_str());
  }
  cairo_restore(cr);
}

}  // namespace lokatrix
