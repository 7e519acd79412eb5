// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

// Reading a PNG of any colour type as 8-bit red, green, blue and alpha, as
// icons are checked.

namespace lokatrix {

struct RgbaPng {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int colour_type = -1;            // as the file has it
  std::vector<std::uint8_t> rgba;  // four bytes a pixel, row by row
};

inline bool DecodeRgbaPng(std::FILE* file, RgbaPng& image) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  image.width = png_get_image_width(png, info);
  image.height = png_get_image_height(png, info);
  image.colour_type = png_get_color_type(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  for (png_uint_32 y = 0; y < image.height; ++y)
    png_read_row(png, &image.rgba[static_cast<std::size_t>(y) * image.width * 4], nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// The picture, or an empty one when the file cannot be read as a PNG.
inline RgbaPng ReadRgbaPng(const std::filesystem::path& path) {
  RgbaPng image;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return image;
  const bool decoded = DecodeRgbaPng(file, image);
  std::fclose(file);
  return decoded ? image : RgbaPng{};
}

}  // namespace lokatrix
