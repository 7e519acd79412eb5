// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/snapshot.h"

#include <png.h>
#include <zlib.h>

#include <vector>

#include "platform/headless/safe_write.h"
#include "screen/cp437.h"
#include "screen/font.h"

namespace lokatrix {

// Turns the screen into a PNG picture or UTF-8 text and passes the result to WriteFileSafely. For
// a picture, EncodePng checks the scale and Encode drives libpng: WriteHeader sets size, palette
// and compression, PackRow then fills one row at a time with what SnapshotIndexAt returns, and
// AppendToString gathers the output in a string. Pixels are stored as colour numbers, and the
// print style swaps this palette in for kPalette, so an entry's position here must match its
// colour number. An empty string from EncodePng means failure.
const std::array<Rgb, 16> kPrintPalette = {{
    {0xFF, 0xFF, 0xFF},  // black: the paper
    {0x00, 0x00, 0xAA},
    {0x00, 0x80, 0x00},
    {0x00, 0x80, 0x80},
    {0xCC, 0x00, 0x00},  // red: the distances from P
    {0x99, 0x00, 0x99},
    {0x88, 0x44, 0x00},
    {0x55, 0x55, 0x55},
    {0x99, 0x99, 0x99},  // dark grey: the box, light on paper as on screen
    {0x00, 0x44, 0xDD},  // light blue: the axes
    {0x00, 0x99, 0x00},
    {0x00, 0x99, 0x99},
    {0xEE, 0x33, 0x33},
    {0xCC, 0x00, 0xCC},
    {0xEE, 0x88, 0x00},  // yellow: the highlighted length, orange on paper
    {0x00, 0x00, 0x00},  // white: ink
}};

// Level, strategy and row filter, in the order WriteHeader reads them. Rows go unfiltered because
// a byte holds two palette numbers, whose differences mean little.
const PngCompression kSnapshotCompression = {6, Z_DEFAULT_STRATEGY, PNG_FILTER_NONE};

Colour SnapshotIndexAt(const Screen& screen, const SnapshotStyle& style, int x, int y) {
  const Colour colour = PixelAt(screen, x, y);
  // Black stays the paper, even inside a glyph's cell.
  if (!style.print || colour == kBlack) return colour;
  // CharacterAt counts rows and columns from 1. With cells 8 wide and 16 high, pixel (10, 20) lies
  // in row 2, column 2.
  const std::int16_t code = CharacterAt(screen, y / kCellHeight + 1, x / kCellWidth + 1);
  if (code == kNeverPrinted) return colour;
  const std::uint8_t glyph_row = kGlyphs[code & 0xFF][y % kCellHeight];
  // Bit 7 is the leftmost pixel, so x = 10 tests bit 5. A glyph's pixels become white, the ink
  // entry, whatever colour they had; other drawing in the cell keeps its colour.
  return (glyph_row >> (7 - x % kCellWidth) & 1) != 0 ? kWhite : colour;
}

namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

void WriteHeader(png_structp png, png_infop info, const SnapshotStyle& style,
                 const PngCompression& compression) {
  const auto scale = static_cast<png_uint_32>(style.scale);
  png_set_IHDR(png, info, kScreenWidth * scale, kScreenHeight * scale, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const std::array<Rgb, 16>& colours = style.print ? kPrintPalette : kPalette;
  png_color palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = {colours[i].red, colours[i].green, colours[i].blue};
  png_set_PLTE(png, info, palette, 16);
  // The density grows with the scale, so a larger picture keeps the same printed size.
  const png_uint_32 per_metre = kPixelsPerMetreAtScale1 * scale;
  png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
  png_set_compression_level(png, compression.level);
  png_set_compression_strategy(png, compression.strategy);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, compression.filter);
  // This writes out the header and palette, so the settings above have to be made first.
  png_write_info(png, info);
}

// One screen row as packed PNG pixels, two a byte, each repeated scale times.
void PackRow(const Screen& screen, const SnapshotStyle& style, int y, std::vector<png_byte>& row) {
  int out = 0;
  for (int x = 0; x < kScreenWidth; ++x) {
    const Colour index = SnapshotIndexAt(screen, style, x, y);
    // An even position goes into the high half and overwrites the byte, which clears what the
    // previous row left; an odd one is merged into the low half. At scale 3 the first pixel fills
    // byte 0 and the high half of byte 1.
    for (int copy = 0; copy < style.scale; ++copy, ++out) {
      png_byte& packed = row[static_cast<std::size_t>(out / 2)];
      packed = (out & 1) != 0 ? static_cast<png_byte>(packed | index)
                              : static_cast<png_byte>(index << 4);
    }
  }
}

bool Encode(const Screen& screen, const SnapshotStyle& style, const PngCompression& compression,
            std::string& bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // Made before setjmp, so that a libpng error, which jumps back there, does not skip its
  // construction and the return below still frees it.
  std::vector<png_byte> row(kScreenWidth * style.scale / 2);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, AppendToString, FlushNothing);
  WriteHeader(png, info, style, compression);
  for (int y = 0; y < kScreenHeight; ++y) {
    PackRow(screen, style, y, row);
    for (int copy = 0; copy < style.scale; ++copy) png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string EncodePng(const Screen& screen, const SnapshotStyle& style,
                      const PngCompression& compression) {
  // The scale multiplies the picture's dimensions and the row buffer, so it is bounded before
  // either is computed.
  if (style.scale < 1 || style.scale > kMaxSnapshotScale) return {};
  std::string bytes;
  if (!Encode(screen, style, compression, bytes)) return {};
  return bytes;
}

std::string TextOfScreen(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const std::int16_t code = CharacterAt(screen, row, column);
      // The marker for an unprinted cell is tested before the code is cut to a table index. A
      // character that maps to zero also becomes a blank below, which keeps zero bytes out of the
      // text.
      const char32_t shown = code == kNeverPrinted ? U' ' : kCp437ToUnicode[code & 0xFF];
      AppendUtf8(text, shown == 0 ? U' ' : shown);
    }
    text.push_back('\n');
  }
  return text;
}

std::string WritePngSnapshot(const Screen& screen, const std::string& path,
                             const SnapshotStyle& style) {
  const std::string png = EncodePng(screen, style);
  // Returning here leaves the file at path untouched.
  if (png.empty()) return "cannot write " + path + ": PNG encoding failed";
  return WriteFileSafely(path, png);
}

std::string WriteTextSnapshot(const Screen& screen, const std::string& path) {
  return WriteFileSafely(path, TextOfScreen(screen));
}

}  // namespace lokatrix
