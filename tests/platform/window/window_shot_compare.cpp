// SPDX-License-Identifier: GPL-2.0-or-later
// window_shot_compare WINDOW.ppm REFERENCE.png
//
// Compares a screenshot of the Lokatrix window with the picture the headless
// player wrote for the same keys. The window must show the 640x480 picture
// at a whole scale, every screen pixel a sharp square block of one palette
// colour, centred on black bars; scaled down, each pixel's colour number
// must be the reference PNG's pixel index.
//
// Exit status: 0 when they are the same, 1 when they differ (what differs
// is printed), 2 when a file cannot be read.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "screen/palette.h"
#include "screen/screen.h"
#include "tests/support/script_files.h"

namespace {

using lokatrix::kScreenHeight;
using lokatrix::kScreenWidth;

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // three bytes per pixel, row by row
};

// Reads the next header number of a binary PPM, skipping blanks and comments.
bool ReadPpmNumber(std::istream& in, int& number) {
  for (;;) {
    const int c = in.peek();
    if (c == '#') {
      std::string comment;
      std::getline(in, comment);
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      in.get();
    } else {
      break;
    }
  }
  return static_cast<bool>(in >> number);
}

std::optional<RgbImage> ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic(2, ' ');
  in.read(magic.data(), 2);
  RgbImage image;
  int max_value = 0;
  if (!in || magic != "P6" || !ReadPpmNumber(in, image.width) || !ReadPpmNumber(in, image.height) ||
      !ReadPpmNumber(in, max_value) || (max_value != 255 && max_value != 65535) ||
      image.width <= 0 || image.height <= 0) {
    return std::nullopt;
  }
  in.get();  // the one blank before the pixels
  // 16-bit samples are 257 times the 8-bit value: the high byte is it.
  const std::size_t sample_size = max_value == 255 ? 1 : 2;
  std::vector<unsigned char> samples(static_cast<std::size_t>(image.width) * image.height * 3 *
                                     sample_size);
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
  if (!in) return std::nullopt;
  for (std::size_t i = 0; i < samples.size(); i += sample_size) image.rgb.push_back(samples[i]);
  return image;
}

// The pixel indexes of a 640x480 palette PNG, row by row.
std::optional<std::vector<unsigned char>> ReadIndexedPng(const std::string& path) {
  lokatrix::IndexedPng png = lokatrix::ReadPng(path);
  if (png.width != kScreenWidth || png.height != kScreenHeight) return std::nullopt;
  return std::move(png.pixels);
}

const unsigned char* PixelOf(const RgbImage& image, int x, int y) {
  return &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
}

bool SameRgb(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

int ColourNumberOf(const unsigned char* rgb) {
  for (std::size_t colour = 0; colour < lokatrix::kPalette.size(); ++colour) {
    const lokatrix::Rgb& entry = lokatrix::kPalette[colour];
    if (entry.red == rgb[0] && entry.green == rgb[1] && entry.blue == rgb[2]) {
      return static_cast<int>(colour);
    }
  }
  return -1;
}

std::string RgbText(const unsigned char* rgb) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
  return text;
}

// Counts the faults of one kind and remembers the first few.
struct Faults {
  long count = 0;
  std::ostringstream examples;

  void Add(const std::string& what) {
    if (count++ < 5) examples << "  " << what << "\n";
  }
};

// Where the picture lies in the window.
struct Placement {
  int scale;
  int left;
  int top;
};

// Everything around the picture must be black.
void CheckBars(const RgbImage& shot, Placement at, Faults& bars) {
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool inside = x >= at.left && x < at.left + kScreenWidth * at.scale && y >= at.top &&
                          y < at.top + kScreenHeight * at.scale;
      const unsigned char* rgb = PixelOf(shot, x, y);
      if (!inside && (rgb[0] | rgb[1] | rgb[2]) != 0) {
        bars.Add("window pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                 RgbText(rgb));
      }
    }
  }
}

bool IsSharp(const RgbImage& shot, Placement at, int x, int y) {
  const unsigned char* corner = PixelOf(shot, at.left + x * at.scale, at.top + y * at.scale);
  for (int dy = 0; dy < at.scale; ++dy) {
    for (int dx = 0; dx < at.scale; ++dx) {
      if (!SameRgb(corner,
                   PixelOf(shot, at.left + x * at.scale + dx, at.top + y * at.scale + dy))) {
        return false;
      }
    }
  }
  return true;
}

struct PictureFaults {
  Faults blurred;
  Faults foreign;
  Faults different;
};

void CheckPicture(const RgbImage& shot, Placement at, const std::vector<unsigned char>& reference,
                  PictureFaults& faults) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::string where = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      if (!IsSharp(shot, at, x, y))
        faults.blurred.Add("screen pixel " + where + " is not one colour");
      const unsigned char* rgb = PixelOf(shot, at.left + x * at.scale, at.top + y * at.scale);
      const int colour = ColourNumberOf(rgb);
      const int expected = reference[static_cast<std::size_t>(y) * kScreenWidth + x];
      if (colour < 0) {
        faults.foreign.Add("screen pixel " + where + " is " + RgbText(rgb) + ", no palette colour");
      } else if (colour != expected) {
        faults.different.Add("screen pixel " + where + " is colour " + std::to_string(colour) +
                             " in the window, " + std::to_string(expected) + " in the reference");
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: window_shot_compare WINDOW.ppm REFERENCE.png\n";
    return 2;
  }
  const std::optional<RgbImage> shot = ReadPpm(argv[1]);
  if (!shot) {
    std::cerr << "window_shot_compare: cannot read the screenshot " << argv[1] << " (binary PPM)\n";
    return 2;
  }
  const std::optional<std::vector<unsigned char>> reference = ReadIndexedPng(argv[2]);
  if (!reference) {
    std::cerr << "window_shot_compare: cannot read " << argv[2] << " as a 640x480 palette PNG\n";
    return 2;
  }
  const int scale = std::min(shot->width / kScreenWidth, shot->height / kScreenHeight);
  if (scale < 1) {
    std::cout << "the window is " << shot->width << "x" << shot->height
              << ", smaller than the screen\n";
    return 1;
  }
  const Placement at{scale, (shot->width - kScreenWidth * scale) / 2,
                     (shot->height - kScreenHeight * scale) / 2};
  Faults bars;
  PictureFaults picture;
  CheckBars(*shot, at, bars);
  CheckPicture(*shot, at, *reference, picture);

  std::cout << "window " << shot->width << "x" << shot->height << ", scale " << scale
            << ", picture at (" << at.left << ", " << at.top << ")\n";
  if (bars.count + picture.blurred.count + picture.foreign.count + picture.different.count == 0) {
    std::cout << "the window shows the reference picture exactly\n";
    return 0;
  }
  std::cout << bars.count << " pixel(s) of the black bars not black\n"
            << bars.examples.str() << picture.blurred.count << " screen pixel(s) not sharp\n"
            << picture.blurred.examples.str() << picture.foreign.count
            << " screen pixel(s) not in the palette\n"
            << picture.foreign.examples.str() << picture.different.count
            << " screen pixel(s) differing from the reference\n"
            << picture.different.examples.str();
  return 1;
}
