// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: the snapshot writer. Each input makes a random screen (its
// first byte the style, the rest runs of colour for the pixels and codes for
// the cells), which is encoded as a PNG in memory and written as text into a
// scratch folder: the PNG must decode to the screen, block for block at its
// scale, in the style's palette; the text must hold every cell. One input in
// eight also writes the PNG to a file, which must hold the same bytes; and
// nothing but the snapshots may be left in the folder. Scales above 2 are
// rare, since they cost up to 16 times as much, so that a soak covers many
// screens.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/player/snapshot.h"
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

// Scale 1 mostly, 2 in one input of four, by the style byte; 3 to 8, which
// cost up to 64 times more than 1, in one input of 64 by a hash of the whole
// input, so that the mutants of a large-scale input the fuzzer keeps are
// mostly small again and large scales stay one execution in 64.
SnapshotStyle StyleOf(const std::uint8_t* data, std::size_t size) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  const int scale = hash % 64 == 0       ? 3 + static_cast<int>(hash / 64 % 6)
                    : (data[0] & 3) == 3 ? 2
                                         : 1;
  return {scale, (data[0] & 0x10) != 0};
}

// One input in eight, by its style byte, also goes through the file.
bool WritesPngFile(std::uint8_t byte) { return (byte & 0x2C) == 0x2C; }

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
                                 const std::string& bytes) {
  const IndexedPng png = ReadPngBytes(bytes);
  const auto scale = static_cast<png_uint_32>(style.scale);
  if (png.width != kScreenWidth * scale || png.height != kScreenHeight * scale) Fail("PNG size");
  if (png.palette.size() != 16) Fail("PNG palette size");
  const auto& palette = style.print ? kPrintPalette : kPalette;
  for (int i = 0; i < 16; ++i) {
    if (png.palette[i].red != palette[i].red || png.palette[i].green != palette[i].green ||
        png.palette[i].blue != palette[i].blue)
      Fail("PNG palette");
  }
  // Each screen row's pixels, each repeated scale times, must be every one of
  // its scale PNG rows.
  std::vector<Colour> expected(png.width);
  for (int sy = 0; sy < kScreenHeight; ++sy) {
    for (int sx = 0; sx < kScreenWidth; ++sx) {
      // Without print colours the index is the colour; with them it is the
      // colour or, on a lit pixel of a printed cell's glyph, the ink.
      const Colour colour = style.print && IsInk(screen, sx, sy) ? kWhite : PixelAt(screen, sx, sy);
      for (png_uint_32 copy = 0; copy < scale; ++copy) expected[sx * scale + copy] = colour;
    }
    for (png_uint_32 dy = 0; dy < scale; ++dy) {
      const Colour* row = &png.pixels[(sy * scale + dy) * png.width];
      if (std::memcmp(row, expected.data(), png.width) != 0) Fail("PNG pixel");
    }
  }
}

// The character each code reads back as: a code page 437 code's character,
// found once by the reverse mapping for every code, so that a cell costs a
// look-up (the reverse mapping searches).
const std::array<char32_t, 256>& ReadBackCharacters() {
  static const std::array<char32_t, 256> characters = [] {
    std::array<char32_t, 256> table{};
    for (int code = 1; code < 256; ++code) {
      table[code] = kCp437ToUnicode[code];
      if (Cp437FromUnicode(table[code]) != code) Fail("a code does not read back as itself");
    }
    table[0] = U' ';
    return table;
  }();
  return characters;
}

LOKATRIX_UNCOUNTED void CheckText(const Screen& screen, const fs::path& path) {
  const std::array<char32_t, 256>& read_back = ReadBackCharacters();
  const std::string text = ReadFile(path);
  std::string_view rest = text;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      if (rest.empty()) Fail("text too short");
      const char32_t shown = TakeUtf8(rest);
      const std::int16_t code = CharacterAt(screen, row, column);
      const char32_t expected = code == kNeverPrinted ? U' ' : read_back[code & 0xFF];
      if (shown != expected) Fail("text cell");
    }
    if (rest.empty() || rest.front() != '\n') Fail("text line end");
    rest.remove_prefix(1);
  }
  if (!rest.empty()) Fail("text too long");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const SnapshotStyle style = StyleOf(data, size);
  const Screen screen = ScreenOf(data + 1, size - 1);
  const fs::path& folder = ScratchFolder();
  const std::string encoded = EncodePng(screen, style);
  CheckPng(screen, style, encoded);
  const fs::path text = folder / "shot.txt";
  if (!WriteTextSnapshot(screen, text).empty()) Fail("text not written");
  CheckText(screen, text);
  int expected_entries = 1;
  const fs::path png = folder / "shot.png";
  if (WritesPngFile(data[0])) {
    if (!WritePngSnapshot(screen, png, style).empty()) Fail("PNG not written");
    if (ReadFile(png) != encoded) Fail("PNG file differs from its encoding");
    ++expected_entries;
  }
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
  if (entries != expected_entries) Fail("something besides the snapshots is left in the folder");
  fs::remove(png);
  fs::remove(text);
  return 0;
}
