// SPDX-License-Identifier: GPL-2.0-or-later
// lokatrix-icons DIR: draws the program's icon into DIR as the hicolor icon
// theme lays it out, a PNG for each size and an SVG for any size. Runs while
// Lokatrix is built.

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "desktop/icon_picture.h"

namespace {

// DrawIcon throws for a size outside its range, so each entry keeps to 16 to 256.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Expects size * size pixels, row by row. Returns false if the file cannot be opened, libpng fails
// or the closing fails.
bool WritePng(const std::filesystem::path& path, int size,
              const std::vector<lokatrix::IconPixel>& pixels) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool written = false;
  // A libpng error jumps back to this setjmp, which then returns non-zero, so the block is skipped
  // and the clean-up below still runs. The flag is set only after the last write call, so it is
  // still false after such a jump.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
      // Row y begins at pixel y * size: at size 16, row 2 begins at pixel 32. The cast relies on
      // the four one-byte channels lying in RGBA order without padding.
      png_write_row(png,
                    reinterpret_cast<png_const_bytep>(
                        &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size)]));
    }
    png_write_end(png, info);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  // Closing comes first in the condition so that it happens even after a failed write; it also
  // flushes, which can itself fail.
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: lokatrix-icons DIR\n";
    return 2;
  }
  static_assert(sizeof(lokatrix::IconPixel) == 4, "PNG rows are read straight from the pixels");
  const std::filesystem::path theme = std::filesystem::path(argv[1]) / "hicolor";
  for (const int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = theme / name / "apps";
    std::filesystem::create_directories(folder);
    if (!WritePng(folder / "lokatrix.png", size, lokatrix::DrawIcon(size))) {
      std::cerr << "lokatrix-icons: cannot write " << (folder / "lokatrix.png").string() << "\n";
      return 1;
    }
  }
  const std::filesystem::path folder = theme / "scalable" / "apps";
  std::filesystem::create_directories(folder);
  std::ofstream svg(folder / "lokatrix.svg", std::ios::binary);
  svg << lokatrix::IconSvg();
  // Closing flushes the buffered text, so the check below covers a failed opening, writing or
  // flush alike.
  svg.close();
  if (!svg) {
    std::cerr << "lokatrix-icons: cannot write " << (folder / "lokatrix.svg").string() << "\n";
    return 1;
  }
  return 0;
}
