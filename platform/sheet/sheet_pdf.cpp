// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sheet/sheet_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/version.h"
#include "platform/player/snapshot.h"
#include "screen/panel_texts.h"

namespace lokatrix {

namespace {

// A4 in millimetres, and the margins the text keeps.
constexpr double kPageWidth = 210;
constexpr double kPageHeight = 297;
constexpr double kLeft = 15;
constexpr double kRight = kPageWidth - 15;
constexpr double kFooterTop = kPageHeight - 12;
constexpr double kKeyBottom = kFooterTop - 4;

constexpr double kPointsPerMillimetre = 72 / 25.4;
double Pt(double millimetres) { return millimetres * kPointsPerMillimetre; }

constexpr double kPictureWidth = kScreenWidth * kMillimetresPerPixel;
constexpr double kPictureHeight = kScreenHeight * kMillimetresPerPixel;

constexpr char kSans[] = "DejaVu Sans";
constexpr char kMono[] = "DejaVu Sans Mono";

struct Font {
  const char* family;
  double size;  // points
  bool bold = false;
};

constexpr Font kTitle{kSans, 14, true};
constexpr Font kHeading{kSans, 10.5, true};
constexpr Font kBody{kSans, 10};
constexpr Font kSmall{kSans, 8};
constexpr Font kSteps{kSans, 8};
constexpr Font kResult{kMono, 10};

struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Text set in the font, wrapped at width millimetres when width is above 0.
Layout MakeLayout(cairo_t* cr, const std::string& text, const Font& font, double width = 0) {
  Layout layout(pango_cairo_create_layout(cr));
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.family);
  pango_font_description_set_absolute_size(description, font.size * PANGO_SCALE);
  pango_font_description_set_weight(description,
                                    font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout.get(), description);
  pango_font_description_free(description);
  if (width > 0) {
    pango_layout_set_width(layout.get(), static_cast<int>(Pt(width) * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
  }
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  return layout;
}

// Height in millimetres.
double HeightOf(PangoLayout* layout) {
  int width = 0;
  int height = 0;
  pango_layout_get_size(layout, &width, &height);
  return static_cast<double>(height) / PANGO_SCALE / kPointsPerMillimetre;
}

double WidthOf(PangoLayout* layout) {
  int width = 0;
  int height = 0;
  pango_layout_get_size(layout, &width, &height);
  return static_cast<double>(width) / PANGO_SCALE / kPointsPerMillimetre;
}

// Draws the layout with its top left corner at (x, y) millimetres; returns
// its height.
double Draw(cairo_t* cr, PangoLayout* layout, double x, double y) {
  cairo_move_to(cr, Pt(x), Pt(y));
  pango_cairo_show_layout(cr, layout);
  return HeightOf(layout);
}

double DrawText(cairo_t* cr, const std::string& text, const Font& font, double x, double y,
                double width = 0) {
  return Draw(cr, MakeLayout(cr, text, font, width).get(), x, y);
}

void DrawRule(cairo_t* cr, double x1, double x2, double y, double grey = 0.55) {
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_set_line_width(cr, Pt(0.2));
  cairo_move_to(cr, Pt(x1), Pt(y));
  cairo_line_to(cr, Pt(x2), Pt(y));
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
}

std::string LengthsLine(const Exercise& exercise) {
  std::string line;
  for (std::size_t i = 0; i < kLengthsPerExercise; ++i)
    line +=
        (i == 0 ? "" : "    ") + std::string(kLengthNames[i]) + " = " + exercise.lengths[i] + " m";
  return line;
}

// "3. feladat" and the lengths beside it; returns the height.
double DrawCaption(cairo_t* cr, std::size_t number, const Exercise& exercise, double y) {
  const Layout label = MakeLayout(cr, std::to_string(number) + ". feladat", kHeading);
  Draw(cr, label.get(), kLeft, y);
  return DrawText(cr, LengthsLine(exercise), kBody, kLeft + WidthOf(label.get()) + 5, y + 0.4);
}

void DrawFooter(cairo_t* cr, int page) {
  DrawRule(cr, kLeft, kRight, kFooterTop);
  DrawText(cr, std::string("Lokatrix ") + kVersion + " \u2013 lokatrix-sheet", kSmall, kLeft,
           kFooterTop + 1.5);
  const Layout number = MakeLayout(cr, std::to_string(page) + ". oldal", kSmall);
  Draw(cr, number.get(), kRight - WidthOf(number.get()), kFooterTop + 1.5);
}

void EndPage(cairo_t* cr, int& page) {
  DrawFooter(cr, page);
  cairo_show_page(cr);
  ++page;
}

// The screen's pixels, each a square of kMillimetresPerPixel, drawn with the
// nearest filter so that no viewer or printer blurs them.
void DrawPicture(cairo_t* cr, const std::vector<Colour>& pixels, int left, int top) {
  cairo_surface_t* image =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kScreenWidth, kScreenHeight);
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < kScreenHeight; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < kScreenWidth; ++x) {
      const Rgb& rgb = kPrintPalette[pixels[static_cast<std::size_t>(y) * kScreenWidth + x]];
      row[x] = static_cast<std::uint32_t>(rgb.red) << 16 |
               static_cast<std::uint32_t>(rgb.green) << 8 | rgb.blue;
    }
  }
  cairo_surface_mark_dirty(image);
  const double x = left * kMillimetresPerPixel;
  const double y = top * kMillimetresPerPixel;
  cairo_save(cr);
  cairo_translate(cr, Pt(x), Pt(y));
  cairo_scale(cr, Pt(kMillimetresPerPixel), Pt(kMillimetresPerPixel));
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
  // A thin frame just outside the picture, which prints on white paper.
  cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
  cairo_set_line_width(cr, Pt(0.2));
  cairo_rectangle(cr, Pt(x - 0.4), Pt(y - 0.4), Pt(kPictureWidth + 0.8), Pt(kPictureHeight + 0.8));
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
}

// The top of a worksheet page: the title, the line for name, class and date,
// and the note.
void DrawWorksheetHead(cairo_t* cr, const std::string& note) {
  DrawText(cr, "Lokatrix \u2013 feladatlap", kTitle, kLeft, 10);
  constexpr double kLine = 24;
  const struct {
    const char* label;
    double from;
    double to;
  } fields[] = {{"Név:", kLeft, 105}, {"Osztály:", 110, 145}, {"Dátum:", 150, kRight}};
  for (const auto& field : fields) {
    const Layout label = MakeLayout(cr, field.label, kBody);
    Draw(cr, label.get(), field.from, kLine - 4.2);
    DrawRule(cr, field.from + WidthOf(label.get()) + 1.5, field.to, kLine, 0.2);
  }
  if (!note.empty()) DrawText(cr, note, kSmall, kLeft, 27);
}

// One exercise: caption, picture, and lines to write the answer on.
void DrawWorksheetExercise(cairo_t* cr, std::size_t number, const Exercise& exercise,
                           const PlayedExercise& played, int picture_top) {
  const double top = picture_top * kMillimetresPerPixel;
  DrawCaption(cr, number, exercise, top - 6.5);
  DrawPicture(cr, played.question, kPictureLeft, picture_top);
  const double column = kLeft + kPictureWidth + 6;
  DrawText(cr, "Számolás:", kSmall, column, top);
  const double bottom = top + kPictureHeight;
  for (int i = 0; i < 3; ++i) {
    const double y = bottom - 2 - 10.0 * (2 - i);
    DrawText(cr, std::string(1, static_cast<char>('x' + i)) + " =", kBody, column, y - 4.6);
    DrawRule(cr, column + 7, kRight - 6, y, 0.2);
    DrawText(cr, "m", kBody, kRight - 4.5, y - 4.6);
  }
  // Invalid lengths are an answer too.
  DrawText(cr, "\u2610 " + std::string(kInvalidMessage), kBody, column, bottom + 1);
  for (int i = 1; i <= 2; ++i) DrawRule(cr, kLeft, kRight, bottom + 8.5 * i);
}

void DrawWorksheets(cairo_t* cr, const Sheet& sheet, int& page) {
  for (std::size_t first = 0; first < sheet.exercises.size(); first += 2) {
    DrawWorksheetHead(cr, sheet.note);
    for (std::size_t i = first; i < first + 2 && i < sheet.exercises.size(); ++i) {
      const int top = kPictureTop + static_cast<int>(i - first) * kSecondPictureDown;
      DrawWorksheetExercise(cr, i + 1, sheet.exercises[i], sheet.played[i], top);
    }
    EndPage(cr, page);
  }
}

// One exercise of the key: caption, the exact answers, and the steps.
// Returns the height it takes, drawing only when draw is set.
double KeyExercise(cairo_t* cr, std::size_t number, const Exercise& exercise,
                   const PlayedExercise& played, double y, bool draw) {
  std::string result;
  for (const std::string& line : played.result) result += (result.empty() ? "" : "\n") + line;
  // The note on the screen is a sentence, wrapped as the steps are.
  const Layout result_layout = MakeLayout(cr, result, kResult, kRight - kLeft - 6);
  const Layout steps_layout =
      MakeLayout(cr, "Levezetés:\n" + played.steps, kSteps, kRight - kLeft - 6);
  const double caption = 6.5;
  const double height = caption + HeightOf(result_layout.get()) + 2 + HeightOf(steps_layout.get());
  if (!draw) return height;
  DrawCaption(cr, number, exercise, y);
  const double result_height = Draw(cr, result_layout.get(), kLeft + 6, y + caption);
  Draw(cr, steps_layout.get(), kLeft + 6, y + caption + result_height + 2);
  return height;
}

void DrawAnswerKey(cairo_t* cr, const Sheet& sheet, int& page) {
  // The key starts on an odd page, never on the back of a worksheet.
  if (page % 2 == 0) {
    DrawText(cr, "Ez az oldal szándékosan üres.", kSmall, kLeft, kPageHeight / 2);
    EndPage(cr, page);
  }
  double y = 10;
  y += DrawText(cr, "Lokatrix \u2013 megoldókulcs", kTitle, kLeft, y) + 1;
  if (!sheet.note.empty()) y += DrawText(cr, sheet.note, kSmall, kLeft, y);
  y += 4;
  for (std::size_t i = 0; i < sheet.exercises.size(); ++i) {
    const double height = KeyExercise(cr, i + 1, sheet.exercises[i], sheet.played[i], y, false);
    if (y + height > kKeyBottom) {
      EndPage(cr, page);
      y = 10;
      y += DrawText(cr, "Megoldókulcs (folytatás)", kHeading, kLeft, y) + 4;
    }
    y += KeyExercise(cr, i + 1, sheet.exercises[i], sheet.played[i], y, true) + 6;
  }
  EndPage(cr, page);
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string SheetPdf(const Sheet& sheet, std::string& error) {
  std::string bytes;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, Pt(kPageWidth), Pt(kPageHeight));
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Lokatrix \u2013 feladatlap");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR,
                                 (std::string("lokatrix-sheet ") + kVersion).c_str());
  cairo_t* cr = cairo_create(surface);
  int page = 1;
  DrawWorksheets(cr, sheet, page);
  DrawAnswerKey(cr, sheet, page);
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t finished = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  const cairo_status_t status = drawn != CAIRO_STATUS_SUCCESS ? drawn : finished;
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot make the PDF: ") + cairo_status_to_string(status);
    return {};
  }
  return bytes;
}

}  // namespace lokatrix
