// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/support/png_file.h"

// Reading a PNG of any colour type as 8-bit red, green, blue and alpha, as
// icons are checked.

namespace lokatrix {

struct RgbaPng {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int colour_type = -1;            // as the file has it
  std::vector<std::uint8_t> rgba;  // four bytes a pixel, row by row
};

// The picture, or an empty one when the file cannot be read as a PNG.
inline RgbaPng ReadRgbaPng(const std::filesystem::path& path) {
  RgbaPng image;
  const auto prepare = [&image](png_structp png, png_infop info) {
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    image.colour_type = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    return true;
  };
  const auto row_start = [&image](png_uint_32 y) {
    return &image.rgba[static_cast<std::size_t>(y) * image.width * 4];
  };
  return ReadPngRows(path, prepare, row_start) ? image : RgbaPng{};
}

}  // namespace lokatrix
