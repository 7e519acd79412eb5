// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: the snapshot writer. Each input makes a random screen (its
// first byte the style, the rest runs of colour for the pixels and codes for
// the cells), which is written as a PNG and as text into a scratch folder and
// read back: the PNG must decode to the screen, block for block at its scale,
// in the style's palette; the text must hold every cell; and nothing but the
// two snapshots may be left in the folder.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/headless/snapshot.h"
#include "screen/cp437.h"
#include "screen/font.h"
#include "tests/support/script_files.h"

namespace {

using namespace lokatrix;
namespace fs = std::filesystem;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "snapshot check failed: %s\n", what);
  std::abort();
}

// A folder of this process's own in the working directory (CI runs the
// fuzzer in a temporary one, with several workers), emptied after every
// input.
const fs::path& ScratchFolder() {
  static const fs::path folder = [] {
    const fs::path path =
        fs::current_path() / ("fuzz-snapshots-scratch-" + std::to_string(getpid()));
    fs::remove_all(path);
    fs::create_directory(path);
    return path;
  }();
  return folder;
}

// The checks run once per pixel; coverage of their comparisons would only
// slow the fuzzer down.
#define LOKATRIX_UNCOUNTED __attribute__((no_sanitize("coverage")))

// Scale 1 or 2 mostly; one input in 32 at 3 to 8, which costs up to 64 times more.
SnapshotStyle StyleOf(std::uint8_t byte) {
  const int scale = (byte & 31) == 31 ? 3 + (byte >> 5) % 6 : 1 + (byte & 1);
  return {scale, (byte & 0x10) != 0};
}

// Pixels as runs: each byte a colour (low half) and a run length (high half,
// times 37 plus 1), the bytes used again and again until the screen is full;
// cells from the same bytes backwards, 0xFF a cell never printed.
LOKATRIX_UNCOUNTED Screen ScreenOf(const std::uint8_t* data, std::size_t size) {
  Screen screen;
  if (size == 0) return screen;
  std::size_t pixel = 0;
  for (std::size_t next = 0; pixel < screen.pixels.size(); next = (next + 1) % size) {
    const std::size_t run =
        std::min<std::size_t>((data[next] >> 4) * 37 + 1, screen.pixels.size() - pixel);
    std::fill_n(screen.pixels.begin() + static_cast<std::ptrdiff_t>(pixel), run, data[next] & 15);
    pixel += run;
  }
  for (std::size_t cell = 0; cell < screen.characters.size(); ++cell) {
    const std::uint8_t code = data[size - 1 - (cell * 7) % size];
    screen.characters[cell] = code == 0xFF ? kNeverPrinted : code;
  }
  return screen;
}

LOKATRIX_UNCOUNTED bool IsInk(const Screen& screen, int x, int y) {
  const std::int16_t code = CharacterAt(screen, y / kCellHeight + 1, x / kCellWidth + 1);
  if (code == kNeverPrinted || PixelAt(screen, x, y) == kBlack) return false;
  return (kGlyphs[static_cast<std::uint8_t>(code)][y % kCellHeight] & (0x80 >> x % kCellWidth)) !=
         0;
}

LOKATRIX_UNCOUNTED void CheckPng(const Screen& screen, const SnapshotStyle& style,
                                 const fs::path& path) {
  const IndexedPng png = ReadPng(path);
  const auto scale = static_cast<png_uint_32>(style.scale);
  if (png.width != kScreenWidth * scale || png.height != kScreenHeight * scale) Fail("PNG size");
  if (png.palette.size() != 16) Fail("PNG palette size");
  const auto& palette = style.print ? kPrintPalette : kPalette;
  for (int i = 0; i < 16; ++i) {
    if (png.palette[i].red != palette[i].red || png.palette[i].green != palette[i].green ||
        png.palette[i].blue != palette[i].blue)
      Fail("PNG palette");
  }
  for (int sy = 0; sy < kScreenHeight; ++sy) {
    for (int sx = 0; sx < kScreenWidth; ++sx) {
      // Without print colours the index is the colour; with them it is the
      // colour or, on a lit pixel of a printed cell's glyph, the ink.
      const Colour expected =
          style.print && IsInk(screen, sx, sy) ? kWhite : PixelAt(screen, sx, sy);
      const Colour* block = &png.pixels[(sy * scale) * png.width + sx * scale];
      for (png_uint_32 dy = 0; dy < scale; ++dy, block += png.width) {
        for (png_uint_32 dx = 0; dx < scale; ++dx) {
          if (block[dx] != expected) Fail("PNG pixel");
        }
      }
    }
  }
  if (ReadFile(path) != EncodePng(screen, style)) Fail("PNG file differs from its encoding");
}

LOKATRIX_UNCOUNTED void CheckText(const Screen& screen, const fs::path& path) {
  const std::string text = ReadFile(path);
  std::string_view rest = text;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      if (rest.empty()) Fail("text too short");
      const char32_t shown = TakeUtf8(rest);
      const std::int16_t code = CharacterAt(screen, row, column);
      const bool blank = code == kNeverPrinted || code == 0 || code == ' ';
      if (blank ? shown != U' ' : Cp437FromUnicode(shown) != code) Fail("text cell");
    }
    if (rest.empty() || rest.front() != '\n') Fail("text line end");
    rest.remove_prefix(1);
  }
  if (!rest.empty()) Fail("text too long");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const SnapshotStyle style = StyleOf(data[0]);
  const Screen screen = ScreenOf(data + 1, size - 1);
  const fs::path& folder = ScratchFolder();
  const fs::path png = folder / "shot.png";
  const fs::path text = folder / "shot.txt";
  if (!WritePngSnapshot(screen, png, style).empty()) Fail("PNG not written");
  if (!WriteTextSnapshot(screen, text).empty()) Fail("text not written");
  CheckPng(screen, style, png);
  CheckText(screen, text);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
  if (entries != 2) Fail("something besides the two snapshots is left in the folder");
  fs::remove(png);
  fs::remove(text);
  return 0;
}
