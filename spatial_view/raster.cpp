// SPDX-License-Identifier: GPL-2.0-or-later
#include "spatial_view/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "screen/font.h"

namespace lokatrix {

namespace {

// Mixes the colour into a pixel by alpha (0 to 1) in 256ths, rounded.
void Blend(ViewPixels picture, int x, int y, Rgb colour, float alpha) {
  std::uint8_t* pixel = picture.rgba + 4 * (static_cast<std::size_t>(y) * picture.width + x);
  const int weight = static_cast<int>(alpha * 256 + 0.5f);
  const int ink[3] = {colour.red, colour.green, colour.blue};
  for (int i = 0; i < 3; ++i)
    pixel[i] = static_cast<std::uint8_t>(pixel[i] + (((ink[i] - pixel[i]) * weight + 128) >> 8));
}

// A pixel index from a coordinate, held within -1 to size before it is made
// an integer: a zoomed view puts points far outside the picture.
int IndexWithin(double coordinate, int size) {
  return static_cast<int>(std::clamp(coordinate, -1.0, static_cast<double>(size)));
}

// A line as a capsule of half its width around the segment, each pixel
// covered by how far its centre lies inside the capsule's edge, softened
// over one pixel. The pixels walked are those along the longer axis, a
// column or row of them across the line at each step.
void DrawLine(ViewPixels picture, const ViewLine& line, Rgb colour) {
  const float x0 = static_cast<float>(line.from.x), y0 = static_cast<float>(line.from.y);
  const float x1 = static_cast<float>(line.to.x), y1 = static_cast<float>(line.to.y);
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  const float dx = x1 - x0, dy = y1 - y0;
  const float squared = dx * dx + dy * dy;
  const float inverse_length = squared > 0 ? 1 / std::sqrt(squared) : 0;
  const float half = line.width / 2;
  const float reach = half + 0.5f;
  const float alpha = line.alpha / 255.0f;
  const bool steep = std::fabs(dy) > std::fabs(dx);
  // Along the major axis a, across it b.
  const float a0 = steep ? y0 : x0, a1 = steep ? y1 : x1;
  const float b0 = steep ? x0 : y0, b1 = steep ? x1 : y1;
  const int a_size = steep ? picture.height : picture.width;
  const int b_size = steep ? picture.width : picture.height;
  const float da = a1 - a0;
  const float across = std::fabs(da) > 0 ? reach * std::sqrt(squared) / std::fabs(da) : reach;
  const int a_first = std::max(0, IndexWithin(std::floor(std::min(a0, a1) - reach), a_size));
  const int a_last = std::min(a_size - 1, IndexWithin(std::ceil(std::max(a0, a1) + reach), a_size));
  for (int a = a_first; a <= a_last; ++a) {
    const float ac = a + 0.5f;
    const float k = std::fabs(da) > 0 ? std::clamp((ac - a0) / da, 0.0f, 1.0f) : 0.0f;
    const float bc = b0 + k * (b1 - b0);
    const int b_first = std::max(0, IndexWithin(std::floor(bc - across - 1), b_size));
    const int b_last = std::min(b_size - 1, IndexWithin(std::ceil(bc + across + 1), b_size));
    for (int b = b_first; b <= b_last; ++b) {
      const float px = steep ? b + 0.5f : ac, py = steep ? ac : b + 0.5f;
      // Beside the segment the distance is the one across it; beyond an
      // end, the distance from that end.
      const float along = (px - x0) * dx + (py - y0) * dy;
      float distance;
      if (along > 0 && along < squared) {
        distance = std::fabs((px - x0) * dy - (py - y0) * dx) * inverse_length;
      } else {
        const float ex = px - (along <= 0 ? x0 : x1), ey = py - (along <= 0 ? y0 : y1);
        distance = std::sqrt(ex * ex + ey * ey);
      }
      const float coverage = reach - distance;
      if (coverage <= 0) continue;
      const int x = steep ? b : a, y = steep ? a : b;
      Blend(picture, x, y, colour, std::min(coverage, 1.0f) * alpha);
    }
  }
}

void FillBlock(ViewPixels picture, int left, int top, int size, Rgb colour) {
  for (int y = std::max(0, top); y < std::min(picture.height, top + size); ++y)
    for (int x = std::max(0, left); x < std::min(picture.width, left + size); ++x)
      Blend(picture, x, y, colour, 1);
}

// Every lit glyph pixel of the label as a scale x scale block; first, one
// block down and right, in the background, so that a label stays readable
// over the lines.
void DrawLabel(ViewPixels picture, const ViewLabel& label, int scale, Rgb colour, Rgb shadow) {
  if (!(std::fabs(label.at.x) < picture.width + 1e6 &&
        std::fabs(label.at.y) < picture.height + 1e6))
    return;
  const int left = static_cast<int>(std::floor(label.at.x + 0.5));
  const int top = static_cast<int>(std::floor(label.at.y + 0.5));
  const std::vector<unsigned char> codes = LabelCodes(label.text);
  for (int pass = 0; pass < 2; ++pass) {
    const int shift = pass == 0 ? scale : 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const auto& glyph = kGlyphs[codes[i]];
      for (int row = 0; row < kCellHeight; ++row) {
        for (int column = 0; column < kCellWidth; ++column) {
          if ((glyph[row] & (0x80 >> column)) == 0) continue;
          FillBlock(picture, left + (static_cast<int>(i) * kCellWidth + column) * scale + shift,
                    top + row * scale + shift, scale, pass == 0 ? shadow : colour);
        }
      }
    }
  }
}

}  // namespace

void RasteriseView(const ViewDrawing& drawing, const std::array<Rgb, 16>& palette, Rgb background,
                   ViewPixels picture) {
  // The background's four bytes, then ever longer copies of what is there.
  const std::size_t bytes = 4 * static_cast<std::size_t>(picture.width) * picture.height;
  if (bytes == 0) return;
  const std::uint8_t first[4] = {background.red, background.green, background.blue, 255};
  std::memcpy(picture.rgba, first, 4);
  for (std::size_t done = 4; done < bytes; done *= 2)
    std::memcpy(picture.rgba + done, picture.rgba, std::min(done, bytes - done));
  for (const ViewLine& line : drawing.lines) DrawLine(picture, line, palette[line.colour & 15]);
  for (const ViewLabel& label : drawing.labels)
    DrawLabel(picture, label, drawing.label_scale, palette[label.colour & 15], background);
}

std::vector<std::uint8_t> RasterisedView(const ViewDrawing& drawing,
                                         const std::array<Rgb, 16>& palette, Rgb background) {
  std::vector<std::uint8_t> rgba(4 * static_cast<std::size_t>(drawing.width) * drawing.height);
  RasteriseView(drawing, palette, background, {rgba.data(), drawing.width, drawing.height});
  return rgba;
}

}  // namespace lokatrix
