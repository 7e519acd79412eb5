// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sheet/sheet_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/version.h"
#include "platform/messages/translation.h"
#include "platform/player/snapshot.h"
#include "platform/sheet/answer_table.h"
#include "platform/sheet/key_views.h"
#include "screen/panel_texts.h"

namespace lokatrix {

namespace {

// A4 in millimetres, and the margins the text keeps.
constexpr double kPageWidth = 210;
constexpr double kPageHeight = 297;
constexpr double kLeft = 15;
constexpr double kRight = kPageWidth - 15;
constexpr double kFooterTop = kPageHeight - 12;
// The lowest point the key's text may reach, 281 mm down the page, which leaves 4 mm above the
// footer's rule at 285 mm.
constexpr double kKeyBottom = kFooterTop - 4;

// A PDF surface counts in points, 72 to an inch of 25.4 mm. Layout is reckoned in millimetres and
// goes through Pt only where cairo or Pango takes it, so 210 mm becomes about 595.3 points.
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
constexpr Font kTable{kMono, 9};

// A PangoLayout is a reference-counted GObject, so it is given back with g_object_unref, not
// delete.
struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Text set in the font, wrapped at width millimetres when width is above 0.
Layout MakeLayout(cairo_t* cr, const std::string& text, const Font& font, double width = 0) {
  Layout layout(pango_cairo_create_layout(cr));
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.family);
  // An absolute size is in the surface's own units, here points, so the font map's resolution does
  // not scale it. Size 10 is passed as 10 times PANGO_SCALE.
  pango_font_description_set_absolute_size(description, font.size * PANGO_SCALE);
  pango_font_description_set_weight(description,
                                    font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout.get(), description);
  // The layout keeps a copy of its own, so the description can be freed at once.
  pango_font_description_free(description);
  if (width > 0) {
    // Pango's widths are whole numbers of 1/PANGO_SCALE point. Without a width, lines break only
    // where the text has a line break.
    pango_layout_set_width(layout.get(), static_cast<int>(Pt(width) * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
  }
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  return layout;
}

// Height in millimetres.
double HeightOf(PangoLayout* layout) {
  // This is the logical size, which includes the font's line spacing and not only the ink, so
  // blocks stacked by it keep an even distance.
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
  // Pango hangs the layout from the current point by its top left corner, not by the baseline of
  // its first line.
  cairo_move_to(cr, Pt(x), Pt(y));
  pango_cairo_show_layout(cr, layout);
  return HeightOf(layout);
}

double DrawText(cairo_t* cr, const std::string& text, const Font& font, double x, double y,
                double width = 0) {
  // The temporary layout lives until the end of the whole statement, so the bare pointer stays
  // valid throughout Draw.
  return Draw(cr, MakeLayout(cr, text, font, width).get(), x, y);
}

// Draws the text on one line; returns its width.
double DrawWidth(cairo_t* cr, const std::string& text, const Font& font, double x, double y) {
  const Layout layout = MakeLayout(cr, text, font);
  Draw(cr, layout.get(), x, y);
  return WidthOf(layout.get());
}

// Sets the colour back to black at the end, because the text functions set none and draw in
// whatever is current. A lower grey is darker: the lines to write on use 0.2.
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
  // The lengths start 5 mm after the measured end of the label, so a number with more digits
  // pushes them right. The extra 0.4 mm lowers the slightly smaller text beside the heading.
  return DrawText(cr, LengthsLine(exercise), kBody, kLeft + WidthOf(label.get()) + 5, y + 0.4);
}

void DrawFooter(cairo_t* cr, int page) {
  DrawRule(cr, kLeft, kRight, kFooterTop);
  DrawText(cr, std::string("Lokatrix ") + kVersion + " \u2013 lokatrix-sheet", kSmall, kLeft,
           kFooterTop + 1.5);
  const Layout number = MakeLayout(cr, std::to_string(page) + ". oldal", kSmall);
  Draw(cr, number.get(), kRight - WidthOf(number.get()), kFooterTop + 1.5);
}

// The footer must come before cairo_show_page, which emits the page and starts an empty one.
// Afterwards page is the number of the page about to be drawn.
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
  // Cairo asks for a flush before its pixels are touched directly, and for
  // cairo_surface_mark_dirty once they have been changed.
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  // The stride is in bytes and may exceed the pixels' own width, so each row's start is reckoned
  // in bytes before the cast to 32-bit pixels.
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < kScreenHeight; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < kScreenWidth; ++x) {
      const Rgb& rgb = kPrintPalette[pixels[static_cast<std::size_t>(y) * kScreenWidth + x]];
      // RGB24 holds a pixel in a native 32-bit word with red in bits 16 to 23, green in 8 to 15
      // and blue lowest: 255, 128, 0 gives 0xFF8000.
      row[x] = static_cast<std::uint32_t>(rgb.red) << 16 |
               static_cast<std::uint32_t>(rgb.green) << 8 | rgb.blue;
    }
  }
  cairo_surface_mark_dirty(image);
  // Screen pixels become millimetres here: 80 from the left gives 15 mm, in line with kLeft, and
  // 220 from the top gives 41.25 mm.
  const double x = left * kMillimetresPerPixel;
  const double y = top * kMillimetresPerPixel;
  cairo_save(cr);
  cairo_translate(cr, Pt(x), Pt(y));
  // From here to the restore one unit is one screen pixel, so the image painted at 0, 0 takes up
  // its full size on paper. The filter belongs to the source pattern, so it has to be set after
  // the source.
  cairo_scale(cr, Pt(kMillimetresPerPixel), Pt(kMillimetresPerPixel));
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  // Drops only this function's reference; cairo holds its own for as long as the page needs the
  // image.
  cairo_surface_destroy(image);
  // A thin frame just outside the picture, which prints on white paper.
  cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
  cairo_set_line_width(cr, Pt(0.2));
  // The line is 0.2 mm thick and centred 0.4 mm out, so its inner edge stays 0.3 mm clear of the
  // picture.
  cairo_rectangle(cr, Pt(x - 0.4), Pt(y - 0.4), Pt(kPictureWidth + 0.8), Pt(kPictureHeight + 0.8));
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
}

// A version's letter, or nothing when the sheet has one version.
std::string VersionName(const Sheet& sheet, std::size_t version) {
  if (sheet.versions <= 1) return "";
  return std::string(1, static_cast<char>('A' + version)) + " változat";
}

std::size_t PerVersion(const Sheet& sheet) { return sheet.exercises.size() / sheet.versions; }

// The title of a worksheet page, and on a student's first page the line for
// name, class and date.
void DrawWorksheetHead(cairo_t* cr, const std::string& version, bool first) {
  const std::string title = "Lokatrix \u2013 feladatlap" + (version.empty() ? "" : ", " + version);
  if (!first) {
    DrawText(cr, title + " (folytatás)", kHeading, kLeft, 12);
    return;
  }
  DrawText(cr, title, kTitle, kLeft, 10);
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
}

// How tall one exercise is on a worksheet page, picture top to picture top.
double ExerciseHeight(std::size_t per_page) {
  return per_page == 1 ? 2 * kSecondPictureDown * kMillimetresPerPixel
                       : kSecondPictureDown * kMillimetresPerPixel;
}

// Rules every kRuled millimetres from top to bottom.
constexpr double kRuled = 8;
void DrawRuledArea(cairo_t* cr, double left, double right, double top, double bottom) {
  for (double y = top + kRuled; y <= bottom + 0.01; y += kRuled) DrawRule(cr, left, right, y);
}

// One exercise: caption, task, picture, ruled room to work beside and below
// it, and a line for the answer at its foot.
void DrawWorksheetExercise(cairo_t* cr, std::size_t number, const Exercise& exercise,
                           const PlayedExercise& played, int picture_top, double height) {
  const double top = picture_top * kMillimetresPerPixel;
  DrawCaption(cr, number, exercise, top - 13);
  DrawText(cr, kTask, kBody, kLeft, top - 6.8);
  DrawPicture(cr, played.question, kPictureLeft, picture_top);
  const double column = kLeft + kPictureWidth + 6;
  const double bottom = top + kPictureHeight;
  DrawText(cr, "Számolás:", kSmall, column, top - 0.5);
  DrawRuledArea(cr, column, kRight, top, bottom);
  // The answer line stands at the foot of the exercise, above the next one's
  // caption.
  const double answer = top + height - 23;
  DrawRuledArea(cr, kLeft, kRight, bottom, answer - 6);
  const double row = answer - 4.6;
  double x = kLeft;
  x += DrawWidth(cr, "Válasz:", kHeading, x, row - 0.3) + 4;
  for (const char* name : {"x =", "y =", "z ="}) {
    x += DrawWidth(cr, name, kBody, x, row) + 1.5;
    DrawRule(cr, x, x + 26, answer, 0.2);
    x += 27;
    x += DrawWidth(cr, "m", kBody, x, row) + 6;
  }
  // Invalid lengths are an answer too.
  DrawText(cr, "\u2610 " + std::string(kInvalidMessage), kBody, x, row);
}

// A page left blank, so that what follows starts on an odd page and a
// duplex print never puts it on the back of what went before.
void ToOddPage(cairo_t* cr, int& page) {
  if (page % 2 == 1) return;
  DrawText(cr, "Ez az oldal szándékosan maradt üresen.", kSmall, kLeft, kPageHeight / 2);
  EndPage(cr, page);
}

void DrawWorksheets(cairo_t* cr, const Sheet& sheet, int& page) {
  const std::size_t count = PerVersion(sheet);
  for (std::size_t version = 0; version < sheet.versions; ++version) {
    ToOddPage(cr, page);
    for (std::size_t first = 0; first < count; first += sheet.per_page) {
      DrawWorksheetHead(cr, VersionName(sheet, version), first == 0);
      for (std::size_t i = first; i < first + sheet.per_page && i < count; ++i) {
        const std::size_t at = version * count + i;
        const int top = kPictureTop + static_cast<int>(i - first) * kSecondPictureDown;
        DrawWorksheetExercise(cr, i + 1, sheet.exercises[at], sheet.played[at], top,
                              ExerciseHeight(sheet.per_page));
      }
      EndPage(cr, page);
    }
  }
}

// The views of the exercise in space, front and turned, side by side under
// their caption; returns the height they take, drawing only when draw is set.
double KeyViews(cairo_t* cr, const Exercise& exercise, double y, bool draw) {
  const Layout caption = MakeLayout(cr, "T\u00e9rbeli n\u00e9zet", kSteps);
  const double gap = 4;
  const double width = (kRight - kLeft - 6 - gap) / 2;
  const double height = HeightOf(caption.get()) + 1 + width * 3 / 4;
  if (!draw) return height;
  Draw(cr, caption.get(), kLeft + 6, y);
  const EnteredLengths lengths = LengthsOf(exercise);
  for (std::size_t i = 0; i < kKeyViews.size(); ++i) {
    const double left = kLeft + 6 + static_cast<double>(i) * (width + gap);
    StrokeKeyView(cr, lengths, kKeyViews[i], Pt(left), Pt(y + HeightOf(caption.get()) + 1),
                  Pt(width));
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  return height;
}

// One exercise of the key: caption, the exact answers, the steps and the
// views in space. Returns the height it takes, drawing only when draw is
// set.
double KeyExercise(cairo_t* cr, std::size_t number, const Exercise& exercise,
                   const PlayedExercise& played, double y, bool draw) {
  std::string result;
  for (const std::string& line : played.result) result += (result.empty() ? "" : "\n") + line;
  // The note on the screen is a sentence, wrapped as the steps are.
  const Layout result_layout = MakeLayout(cr, result, kResult, kRight - kLeft - 6);
  const Layout steps_layout =
      MakeLayout(cr, "Levezetés:\n" + played.steps, kSteps, kRight - kLeft - 6);
  const double caption = 6.5;
  const double text_height =
      caption + HeightOf(result_layout.get()) + 2 + HeightOf(steps_layout.get());
  const double height = text_height + 2 + KeyViews(cr, exercise, 0, false);
  if (!draw) return height;
  DrawCaption(cr, number, exercise, y);
  const double result_height = Draw(cr, result_layout.get(), kLeft + 6, y + caption);
  Draw(cr, steps_layout.get(), kLeft + 6, y + caption + result_height + 2);
  KeyViews(cr, exercise, y + text_height + 2, true);
  return height;
}

// Where the key is drawn: the page and the height on it.
struct KeyPlace {
  int& page;
  double y;
};

// Room for height more on the key's page, or a new page; true for a new
// page.
bool MakeRoom(cairo_t* cr, KeyPlace& place, double height) {
  if (place.y + height <= kKeyBottom) return false;
  EndPage(cr, place.page);
  place.y = 10;
  place.y += DrawText(cr, "Megoldókulcs (folytatás)", kHeading, kLeft, place.y) + 4;
  return true;
}

// One line of the table, its columns in a monospaced font.
std::string TableLine(const std::string& number, const std::string& version, const Answer& answer) {
  const auto padded = [](const std::string& text, std::size_t width) {
    std::size_t characters = 0;
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return std::string(width > characters ? width - characters : 0, ' ') + text;
  };
  std::string line = padded(number, 8) + (version.empty() ? "" : padded(version, 10));
  const std::string mark = answer.screen_differs ? " *" : "";
  if (!answer.invalid.empty())
    return line + "   " + std::string(kInvalidMessage) + ": " + answer.invalid + mark;
  return line + padded(answer.x, 11) + padded(answer.y, 11) + padded(answer.z, 11) + mark;
}

// The answers of every exercise, one line each, under a line that names
// the columns; a star marks where the screen shows something else, which
// the line under the table explains.
void DrawAnswerTable(cairo_t* cr, const Sheet& sheet, KeyPlace& place) {
  bool marked = false;
  const bool versions = sheet.versions > 1;
  const std::string head = TableLine("Feladat", versions ? "Változat" : "", {"x", "y", "z", ""});
  MakeRoom(cr, place, 12);
  place.y += DrawText(cr, head, kTable, kLeft, place.y);
  const std::size_t count = PerVersion(sheet);
  for (std::size_t i = 0; i < sheet.exercises.size(); ++i) {
    const std::string version =
        versions ? std::string(1, static_cast<char>('A' + i / count)) : std::string();
    const Answer answer = AnswerOf(sheet.played[i]);
    marked = marked || answer.screen_differs;
    const Layout line =
        MakeLayout(cr, TableLine(std::to_string(i % count + 1) + ".", version, answer), kTable);
    // A table that goes on to the next page names its columns again there.
    if (MakeRoom(cr, place, HeightOf(line.get())))
      place.y += DrawText(cr, head, kTable, kLeft, place.y);
    else if (versions && i % count == 0 && i > 0)
      place.y += 1.5;
    place.y += Draw(cr, line.get(), kLeft, place.y);
  }
  if (marked) {
    const Layout note = MakeLayout(cr, kScreenDiffers, kSmall, kRight - kLeft);
    MakeRoom(cr, place, HeightOf(note.get()) + 1.5);
    place.y += Draw(cr, note.get(), kLeft, place.y + 1.5) + 1.5;
  }
  place.y += 6;
}

void DrawAnswerKey(cairo_t* cr, const Sheet& sheet, int& page) {
  ToOddPage(cr, page);
  KeyPlace place{page, 10};
  place.y += DrawText(cr, "Lokatrix \u2013 megoldókulcs", kTitle, kLeft, place.y) + 1;
  if (!sheet.note.empty()) place.y += DrawText(cr, sheet.note, kSmall, kLeft, place.y);
  place.y += DrawText(cr, kTolerance, kBody, kLeft, place.y + 1.5) + 5;
  DrawAnswerTable(cr, sheet, place);
  const std::size_t count = PerVersion(sheet);
  for (std::size_t i = 0; i < sheet.exercises.size(); ++i) {
    if (sheet.versions > 1 && i % count == 0) {
      MakeRoom(cr, place, 40);
      place.y += DrawText(cr, VersionName(sheet, i / count), kHeading, kLeft, place.y) + 3;
    }
    const double height =
        KeyExercise(cr, i % count + 1, sheet.exercises[i], sheet.played[i], 0, false);
    MakeRoom(cr, place, height);
    place.y +=
        KeyExercise(cr, i % count + 1, sheet.exercises[i], sheet.played[i], place.y, true) + 6;
  }
  EndPage(cr, page);
}

// Cairo hands over the PDF in pieces, in order, and closure is the string they are joined in.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string SheetPdf(const Sheet& sheet, SheetPart part, std::string& error) {
  std::string bytes;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, Pt(kPageWidth), Pt(kPageHeight));
  cairo_pdf_surface_set_metadata(
      surface, CAIRO_PDF_METADATA_TITLE,
      part == SheetPart::kKey ? "Lokatrix \u2013 megoldókulcs" : "Lokatrix \u2013 feladatlap");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR,
                                 (std::string("lokatrix-sheet ") + kVersion).c_str());
  cairo_t* cr = cairo_create(surface);
  int page = 1;
  if (part != SheetPart::kKey) DrawWorksheets(cr, sheet, page);
  if (part != SheetPart::kWorksheets) DrawAnswerKey(cr, sheet, page);
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t finished = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  const cairo_status_t status = drawn != CAIRO_STATUS_SUCCESS ? drawn : finished;
  if (status != CAIRO_STATUS_SUCCESS) {
    error = Formatted(Tr("cannot make the PDF: %s"), cairo_status_to_string(status));
    return {};
  }
  return bytes;
}

}  // namespace lokatrix
