// SPDX-License-Identifier: GPL-2.0-or-later
// scaled_picture WIDTH HEIGHT PICTURE.png OUT.ppm
//
// The picture of a 640x480 palette PNG (as lokatrix-script writes them)
// placed in a space of WIDTH x HEIGHT device pixels as the window's full
// screen and the web page place it, and drawn there by the same code: OUT.ppm
// holds the placed picture alone, without the space around it. Prints the
// placement as "left top width height whole scale" (whole is 1 or 0), so
// that a test of the page can check where its canvas lies and what it shows.
//
// Exit status: 0 when written, 2 when an argument or a file is not right.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/scaling/picture_scaling.h"
#include "screen/screen.h"
#include "tests/support/script_files.h"

namespace {

bool WritePpm(const std::string& path, const std::vector<lokatrix::Argb>& pixels, int width,
              int height) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << ' ' << height << "\n255\n";
  for (const lokatrix::Argb pixel : pixels) {
    const char rgb[3] = {static_cast<char>(pixel >> 16 & 0xFF),
                         static_cast<char>(pixel >> 8 & 0xFF), static_cast<char>(pixel & 0xFF)};
    out.write(rgb, 3);
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lokatrix;
  if (argc != 5) {
    std::cerr << "usage: scaled_picture WIDTH HEIGHT PICTURE.png OUT.ppm\n";
    return 2;
  }
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  const IndexedPng png = ReadPng(argv[3]);
  if (width <= 0 || height <= 0 || png.width != kScreenWidth || png.height != kScreenHeight) {
    std::cerr << "scaled_picture: needs a positive size and a 640x480 picture\n";
    return 2;
  }
  auto screen = std::make_unique<Screen>();
  std::copy(png.pixels.begin(), png.pixels.end(), screen->pixels.begin());
  const PicturePlacement placement = PlacePicture(width, height, Scaling::kFill);
  PicturePlacement alone = placement;
  alone.left = 0;
  alone.top = 0;
  std::vector<Argb> pixels(static_cast<std::size_t>(alone.width) * alone.height, 0xFF000000u);
  DrawPicture(*screen, PaletteArgb(), LayOutPicture(alone), {0, 0, kScreenWidth, kScreenHeight},
              {pixels.data(), alone.width, alone.height, alone.width});
  if (!WritePpm(argv[4], pixels, alone.width, alone.height)) {
    std::cerr << "scaled_picture: cannot write " << argv[4] << '\n';
    return 2;
  }
  std::cout << placement.left << ' ' << placement.top << ' ' << placement.width << ' '
            << placement.height << ' ' << (placement.whole ? 1 : 0) << ' ' << placement.scale
            << '\n';
  return 0;
}
