// SPDX-License-Identifier: GPL-2.0-or-later
// window_shot_compare [--full-screen] WINDOW.ppm REFERENCE.png
//
// Compares a screenshot of the Lokatrix window with the picture the headless
// player wrote for the same keys. The window must show the 640x480 picture
// at a whole scale, every screen pixel a sharp square block of one palette
// colour, centred on black bars; scaled down, each pixel's colour number
// must be the reference PNG's pixel index.
//
// With --full-screen the screenshot is of a whole screen in full screen,
// where the picture fills the screen as far as its shape allows: at a whole
// scale, checked as above, or sharp bilinear. A sharp bilinear picture must
// lie where the picture of that size belongs, centred (the bounding box of
// what is not black is the reference's, scaled), and be exactly the
// reference scaled up by whole pixels and smoothly down.
//
// With --view the screenshot is of the spatial view's window and the
// reference a {view} PNG of the same size and turn: each channel of each
// pixel must be within one level of the reference's, which is what the
// view's rounding may differ by where the window's pixel format is not the
// rasteriser's.
//
// Exit status: 0 when they are the same, 1 when they differ (what differs
// is printed), 2 when a file cannot be read.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scaling/picture_scaling.h"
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

// The picture at a whole scale, centred on black bars.
int CompareWhole(const RgbImage& shot, const std::vector<unsigned char>& reference) {
  const int scale = std::min(shot.width / kScreenWidth, shot.height / kScreenHeight);
  if (scale < 1) {
    std::cout << "the window is " << shot.width << "x" << shot.height
              << ", smaller than the screen\n";
    return 1;
  }
  const Placement at{scale, (shot.width - kScreenWidth * scale) / 2,
                     (shot.height - kScreenHeight * scale) / 2};
  Faults bars;
  PictureFaults picture;
  CheckBars(shot, at, bars);
  CheckPicture(shot, at, reference, picture);

  std::cout << "window " << shot.width << "x" << shot.height << ", scale " << scale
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

// The bounding box of the pixels that are not black, in an Argb or RGB
// picture given by a reader of one pixel's colour.
template <typename IsLit>
lokatrix::PixelBox LitBox(int width, int height, IsLit is_lit) {
  lokatrix::PixelBox box{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!is_lit(x, y)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
             std::max(box.bottom, y + 1)};
    }
  }
  return box;
}

std::string BoxText(lokatrix::PixelBox box) {
  return "(" + std::to_string(box.left) + ", " + std::to_string(box.top) + ") to (" +
         std::to_string(box.right) + ", " + std::to_string(box.bottom) + ")";
}

// A sharp bilinear full screen against the reference drawn the same way.
int CompareSharp(const RgbImage& shot, const std::vector<unsigned char>& reference,
                 const lokatrix::PictureLayout& layout) {
  auto screen = std::make_unique<lokatrix::Screen>();
  std::copy(reference.begin(), reference.end(), screen->pixels.begin());
  std::vector<lokatrix::Argb> expected(static_cast<std::size_t>(shot.width) * shot.height,
                                       0xFF000000u);
  lokatrix::DrawPicture(*screen, lokatrix::PaletteArgb(), layout,
                        {0, 0, kScreenWidth, kScreenHeight},
                        {expected.data(), shot.width, shot.height, shot.width});
  const auto expected_at = [&](int x, int y) {
    return expected[static_cast<std::size_t>(y) * shot.width + x] & 0xFFFFFFu;
  };
  const auto shot_at = [&](int x, int y) {
    const unsigned char* rgb = PixelOf(shot, x, y);
    return lokatrix::Argb{rgb[0]} << 16 | lokatrix::Argb{rgb[1]} << 8 | rgb[2];
  };
  const lokatrix::PixelBox want =
      LitBox(shot.width, shot.height, [&](int x, int y) { return expected_at(x, y) != 0; });
  const lokatrix::PixelBox got =
      LitBox(shot.width, shot.height, [&](int x, int y) { return shot_at(x, y) != 0; });
  Faults different;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (shot_at(x, y) == expected_at(x, y)) continue;
      char text[96];
      std::snprintf(text, sizeof text, "screen pixel (%d, %d) is #%06X, expected #%06X", x, y,
                    shot_at(x, y), expected_at(x, y));
      different.Add(text);
    }
  }
  const lokatrix::PicturePlacement& at = layout.placement;
  std::cout << "screen " << shot.width << "x" << shot.height << ", sharp bilinear " << at.width
            << "x" << at.height << " at (" << at.left << ", " << at.top << ") from scale "
            << at.scale << ", picture " << BoxText(got) << "\n";
  const bool same_box = want.left == got.left && want.top == got.top && want.right == got.right &&
                        want.bottom == got.bottom;
  // Found without the drawing: the picture fills the screen's width or
  // height, centred, and what it shows lies where the reference's pixels
  // land when scaled by the picture's size, within a pixel.
  const lokatrix::PixelBox lit = LitBox(kScreenWidth, kScreenHeight, [&](int x, int y) {
    return reference[static_cast<std::size_t>(y) * kScreenWidth + x] != 0;
  });
  const auto near = [](int value, double exact) {
    return value >= exact - 1 && value <= exact + 1;
  };
  const double across = static_cast<double>(at.width) / kScreenWidth;
  const double down = static_cast<double>(at.height) / kScreenHeight;
  const bool fills = (at.width == shot.width || at.height == shot.height) &&
                     near(at.left, (shot.width - at.width) / 2.0) &&
                     near(at.top, (shot.height - at.height) / 2.0);
  const bool placed = near(got.left, at.left + lit.left * across) &&
                      near(got.right, at.left + lit.right * across) &&
                      near(got.top, at.top + lit.top * down) &&
                      near(got.bottom, at.top + lit.bottom * down);
  if (!fills) std::cout << "the picture does not fill the screen's width or height, centred\n";
  if (!placed) std::cout << "the picture is not where the reference's pixels land when scaled\n";
  if (fills && placed && same_box && different.count == 0) {
    std::cout << "the screen shows the reference picture exactly\n";
    return 0;
  }
  if (!same_box) std::cout << "the picture should cover " << BoxText(want) << "\n";
  std::cout << different.count << " pixel(s) differing\n" << different.examples.str();
  return 1;
}

}  // namespace

// A PNG of any colour type as eight-bit RGB.
std::optional<RgbImage> ReadRgbPng(const std::string& path) {
  RgbImage image;
  const auto prepare = [&image](png_structp png, png_infop info) {
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    return true;
  };
  const auto row_start = [&image](png_uint_32 y) {
    return image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3;
  };
  if (!lokatrix::ReadPngRows(path, prepare, row_start)) return std::nullopt;
  return image;
}

int CompareView(const RgbImage& shot, const std::string& reference_path) {
  const std::optional<RgbImage> reference = ReadRgbPng(reference_path);
  if (!reference) {
    std::cerr << "window_shot_compare: cannot read " << reference_path << " as a PNG\n";
    return 2;
  }
  if (reference->width != shot.width || reference->height != shot.height) {
    std::cout << "the view's window is " << shot.width << "x" << shot.height << ", the reference "
              << reference->width << "x" << reference->height << "\n";
    return 1;
  }
  Faults faults;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const unsigned char* a = PixelOf(shot, x, y);
      const unsigned char* b = PixelOf(*reference, x, y);
      for (int channel = 0; channel < 3; ++channel) {
        if (std::abs(a[channel] - b[channel]) > 1) {
          faults.Add("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                     RgbText(a) + ", the reference " + RgbText(b));
          break;
        }
      }
    }
  }
  if (faults.count == 0) return 0;
  std::cout << faults.count << " pixels differ by more than one level:\n" << faults.examples.str();
  return 1;
}

int main(int argc, char** argv) {
  const bool full_screen = argc == 4 && std::string(argv[1]) == "--full-screen";
  const bool view = argc == 4 && std::string(argv[1]) == "--view";
  if (argc != 3 && !full_screen && !view) {
    std::cerr << "usage: window_shot_compare [--full-screen | --view] WINDOW.ppm REFERENCE.png\n";
    return 2;
  }
  const char* shot_path = argv[argc - 2];
  const char* reference_path = argv[argc - 1];
  const std::optional<RgbImage> shot = ReadPpm(shot_path);
  if (!shot) {
    std::cerr << "window_shot_compare: cannot read the screenshot " << shot_path
              << " (binary PPM)\n";
    return 2;
  }
  if (view) return CompareView(*shot, reference_path);
  const std::optional<std::vector<unsigned char>> reference = ReadIndexedPng(reference_path);
  if (!reference) {
    std::cerr << "window_shot_compare: cannot read " << reference_path
              << " as a 640x480 palette PNG\n";
    return 2;
  }
  if (full_screen) {
    const lokatrix::PicturePlacement placement =
        lokatrix::PlacePicture(shot->width, shot->height, lokatrix::Scaling::kFill);
    if (!placement.whole) {
      return CompareSharp(*shot, *reference, lokatrix::LayOutPicture(placement));
    }
  }
  return CompareWhole(*shot, *reference);
}
