// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <png.h>

#include <cstdio>
#include <filesystem>

// Reading a PNG file with libpng, row by row, for the tests' PNG readers.
// Each reader says what it wants of the file in `prepare(png, info)`, called
// once the header is read: it sets the transformations and makes room for
// the pixels, or returns false to refuse the file. Then every row y is read
// to `row_start(y)`.

namespace lokatrix {

template <typename Prepare, typename RowStart>
bool DecodePngRows(std::FILE* file, Prepare& prepare, RowStart& row_start) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  if (!prepare(png, info)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_read_update_info(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row_start(y), nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// False when the file cannot be opened, read as a PNG, or is refused.
template <typename Prepare, typename RowStart>
bool ReadPngRows(const std::filesystem::path& path, Prepare prepare, RowStart row_start) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  const bool decoded = DecodePngRows(file, prepare, row_start);
  std::fclose(file);
  return decoded;
}

}  // namespace lokatrix
