// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screen/cp437.h"
#include "screen/screen.h"
#include "tests/support/png_file.h"
#include "tests/support/scratch_directory.h"

// Running lokatrix-script from tests and reading back what it wrote.

namespace lokatrix {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// A text snapshot as rows of characters, row 1 first, each cell one entry.
using TextDump = std::vector<std::u32string>;

inline TextDump ReadTextDump(const std::filesystem::path& path) {
  TextDump rows;
  std::istringstream lines(ReadFile(path));
  for (std::string line; std::getline(lines, line);) {
    std::string_view rest = line;
    std::u32string row;
    while (!rest.empty()) row.push_back(TakeUtf8(rest));
    rows.push_back(row);
  }
  return rows;
}

// The text of `count` cells from (row, column), as UTF-8.
inline std::string Cells(const TextDump& dump, int row, int column, int count) {
  std::string text;
  for (const char32_t character : dump.at(row - 1).substr(column - 1, count))
    AppendUtf8(text, character);
  return text;
}

struct IndexedPng {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bit_depth = 0;
  int colour_type = 0;
  std::vector<png_color> palette;
  std::vector<Colour> pixels;

  Colour At(int x, int y) const { return pixels.at(static_cast<std::size_t>(y) * width + x); }
};

// The picture, or an empty one when the file cannot be read as a PNG with a
// palette.
inline IndexedPng DecodeIndexedPng(std::FILE* file) {
  IndexedPng image;
  const auto prepare = [&image](png_structp png, png_infop info) {
    png_get_IHDR(png, info, &image.width, &image.height, &image.bit_depth, &image.colour_type,
                 nullptr, nullptr, nullptr);
    if (image.colour_type != PNG_COLOR_TYPE_PALETTE)
      return false;  // one byte a pixel only with a palette
    png_colorp palette = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &palette, &entries);
    image.palette.assign(palette, palette + entries);
    png_set_packing(png);  // one byte a pixel, holding its index
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    return true;
  };
  const auto row_start = [&image](png_uint_32 y) { return &image.pixels[y * image.width]; };
  return DecodePngRows(file, prepare, row_start) ? image : IndexedPng{};
}

inline IndexedPng ReadPng(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {};
  IndexedPng image = DecodeIndexedPng(file);
  std::fclose(file);
  return image;
}

// The same for a PNG held in memory.
inline IndexedPng ReadPngBytes(const std::string& bytes) {
  std::FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (file == nullptr) return {};
  IndexedPng image = DecodeIndexedPng(file);
  std::fclose(file);
  return image;
}

// What lokatrix-script did with a script.
struct ScriptRun {
  int status = -1;
  std::string errors;  // what it said on standard error
};

// Plays the script with lokatrix-script in `directory`, where relative
// snapshot paths then land; options go before the script's name.
inline ScriptRun RunScript(const std::filesystem::path& directory, const std::string& script,
                           const std::string& options = "") {
  const char* program = std::getenv("LOKATRIX_SCRIPT");
  if (program == nullptr) return {-1, "LOKATRIX_SCRIPT is not set"};
  const std::filesystem::path script_path = directory / "test.keys";
  const std::filesystem::path errors = directory / "stderr.txt";
  std::ofstream(script_path) << script;
  const std::string command = "cd '" + directory.string() + "' && '" + program + "' " + options +
                              " '" + script_path.string() + "' 2>'" + errors.string() + "'";
  const int status = std::system(command.c_str());
  ScriptRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(errors)};
  std::filesystem::remove(script_path);
  std::filesystem::remove(errors);
  return run;
}

}  // namespace lokatrix
