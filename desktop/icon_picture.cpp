// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop/icon_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "screen/palette.h"

namespace lokatrix {

namespace {

ScreenPoint Offset(ScreenPoint point, float dx, float dy) { return {point.x + dx, point.y + dy}; }

void AddRectangle(std::vector<IconLine>& lines, ScreenPoint corner, float width, float height,
                  Colour colour) {
  const ScreenPoint far = Offset(corner, width, height);
  lines.push_back({corner, {far.x, corner.y}, colour});
  lines.push_back({{far.x, corner.y}, far, colour});
  lines.push_back({far, {corner.x, far.y}, colour});
  lines.push_back({{corner.x, far.y}, corner, colour});
}

// An axis from the origin to its tip, with the two strokes of its arrowhead
// given as the figure draws them from the tip. The strokes are three times
// the figure's, so that they still show when the figure is drawn small.
void AddAxis(std::vector<IconLine>& lines, ScreenPoint origin, ScreenPoint tip, ScreenPoint stroke1,
             ScreenPoint stroke2) {
  constexpr float kArrowScale = 3;
  lines.push_back({origin, tip, kLightBlue});
  lines.push_back({tip, Offset(tip, stroke1.x * kArrowScale, stroke1.y * kArrowScale), kLightBlue});
  lines.push_back({tip, Offset(tip, stroke2.x * kArrowScale, stroke2.y * kArrowScale), kLightBlue});
}

// Each pixel of the screen that the icon covers, as the square with corners
// of this radius shows it.
IconPixel PixelOfIcon(const Screen& screen, int size, float radius, int x, int y) {
  // The distance from the pixel's centre into the nearest rounded corner.
  const float cx = std::clamp(static_cast<float>(x) + 0.5f, radius, size - radius);
  const float cy = std::clamp(static_cast<float>(y) + 0.5f, radius, size - radius);
  const float dx = static_cast<float>(x) + 0.5f - cx;
  const float dy = static_cast<float>(y) + 0.5f - cy;
  if (dx * dx + dy * dy > radius * radius) return {0, 0, 0, 0};
  const Rgb rgb = kPalette[PixelAt(screen, x, y) & 0x0F];
  return {rgb.red, rgb.green, rgb.blue, 255};
}

std::string SvgColour(Colour colour) {
  const Rgb rgb = kPalette[colour & 0x0F];
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
  return text;
}

std::string SvgNumber(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

// The figure fitted into a square of `size` pixels with `margin` around it.
IconFrame FrameWithMargin(int size, float margin) {
  const std::vector<IconLine> lines = IconLines(FixedFigureGeometry());
  float left = lines.front().from.x;
  float right = left;
  float top = lines.front().from.y;
  float bottom = top;
  for (const IconLine& line : lines) {
    for (const ScreenPoint end : {line.from, line.to}) {
      left = std::min(left, end.x);
      right = std::max(right, end.x);
      top = std::min(top, end.y);
      bottom = std::max(bottom, end.y);
    }
  }
  const float inner = static_cast<float>(size) - 2 * margin - 1;
  const float scale = inner / std::max(right - left, bottom - top);
  return {scale, margin + (inner - (right - left) * scale) / 2 - left * scale,
          margin + (inner - (bottom - top) * scale) / 2 - top * scale};
}

std::vector<IconPixel> DrawFramedIcon(int size, const IconFrame& frame, float corner_radius) {
  if (size < 16 || size > kScreenHeight) throw std::invalid_argument("icon size out of range");
  // The icon is drawn with the screen's own lines into its top left corner.
  auto screen = std::make_unique<Screen>();
  const int pen = IconPenWidth(size);
  for (const IconLine& line : IconLines(FixedFigureGeometry())) {
    const ScreenPoint from = OnIcon(frame, line.from);
    const ScreenPoint to = OnIcon(frame, line.to);
    // The dot for P is twice the pen.
    const int width = line.from.x == line.to.x && line.from.y == line.to.y ? 2 * pen : pen;
    for (int i = 0; i < width; ++i) {
      for (int j = 0; j < width; ++j) {
        const float dx = static_cast<float>(i - (width - 1) / 2);
        const float dy = static_cast<float>(j - (width - 1) / 2);
        DrawLine(*screen, Offset(from, dx, dy), Offset(to, dx, dy), line.colour);
      }
    }
  }
  std::vector<IconPixel> pixels;
  pixels.reserve(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x)
      pixels.push_back(PixelOfIcon(*screen, size, corner_radius, x, y));
  }
  return pixels;
}

}  // namespace

std::vector<IconLine> IconLines(const FigureGeometry& figure) {
  const float w = static_cast<float>(figure.width);
  const float h = static_cast<float>(figure.height);
  const ScreenPoint a = figure.a;
  const ScreenPoint b = figure.b;
  const ScreenPoint c = figure.c;
  const ScreenPoint o = OriginOf(figure);
  const ScreenPoint p = figure.p;
  std::vector<IconLine> lines;
  AddRectangle(lines, a, w, h, kDarkGrey);
  AddRectangle(lines, c, w, h, kDarkGrey);
  lines.push_back({a, c, kDarkGrey});
  lines.push_back({Offset(a, 0, h), o, kDarkGrey});
  lines.push_back({b, Offset(a, w, 0), kDarkGrey});
  lines.push_back({Offset(a, w, h), Offset(b, 0, h), kDarkGrey});
  // The axis tips lie where the figure ends its axes.
  AddAxis(lines, o, Offset(a, -50, h + 40), {10, -4}, {5, -9});
  AddAxis(lines, o, Offset(c, 0, -70), {-4, 10}, {4, 10});
  AddAxis(lines, o, Offset(c, w + 50, h), {-10, -4}, {-10, 4});
  // P's distances as they stay after a calculation, the front face drawn
  // again over them, and P itself as a white dot.
  lines.push_back({p, a, kRed});
  lines.push_back({p, b, kRed});
  lines.push_back({p, c, kRed});
  AddRectangle(lines, a, w, h, kDarkGrey);
  lines.push_back({p, p, kWhite});
  return lines;
}

IconFrame IconFrameFor(int size) { return FrameWithMargin(size, static_cast<float>(size) / 8); }

// The safe zone of a maskable icon is the circle of 40% of its size about
// its centre; a square fits in it with a margin of 0.22 of the size.
IconFrame MaskableIconFrameFor(int size) {
  return FrameWithMargin(size, static_cast<float>(size) * 9 / 40);
}

ScreenPoint OnIcon(const IconFrame& frame, ScreenPoint point) {
  return {frame.left + point.x * frame.scale, frame.top + point.y * frame.scale};
}

int IconPenWidth(int size) { return std::max(1, (size + 20) / 40); }

float IconCornerRadius(int size) { return static_cast<float>(size) / 8; }

std::vector<IconPixel> DrawIcon(int size) {
  return DrawFramedIcon(size, IconFrameFor(size), IconCornerRadius(size));
}

std::vector<IconPixel> DrawMaskableIcon(int size) {
  return DrawFramedIcon(size, MaskableIconFrameFor(size), 0);
}

std::string IconSvg() {
  constexpr int kSize = 256;
  const IconFrame frame = IconFrameFor(kSize);
  const std::string pen = std::to_string(IconPenWidth(kSize));
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
      "viewBox=\"0 0 256 256\">\n"
      "  <rect width=\"256\" height=\"256\" rx=\"" +
      SvgNumber(IconCornerRadius(kSize)) + "\" fill=\"#000000\"/>\n";
  svg += "  <g stroke-width=\"" + pen + "\" stroke-linecap=\"square\" fill=\"none\">\n";
  for (const IconLine& line : IconLines(FixedFigureGeometry())) {
    // A pixel's centre lies half a pixel into it.
    const ScreenPoint from = Offset(OnIcon(frame, line.from), 0.5f, 0.5f);
    const ScreenPoint to = Offset(OnIcon(frame, line.to), 0.5f, 0.5f);
    if (line.from.x == line.to.x && line.from.y == line.to.y) {
      // The dot for P, twice the pen wide, as DrawIcon draws it.
      const float half = static_cast<float>(IconPenWidth(kSize));
      svg += "    <rect x=\"" + SvgNumber(from.x - half) + "\" y=\"" + SvgNumber(from.y - half) +
             "\" width=\"" + SvgNumber(2 * half) + "\" height=\"" + SvgNumber(2 * half) +
             "\" fill=\"" + SvgColour(line.colour) + "\" stroke=\"none\"/>\n";
      continue;
    }
    svg += "    <line x1=\"" + SvgNumber(from.x) + "\" y1=\"" + SvgNumber(from.y) + "\" x2=\"" +
           SvgNumber(to.x) + "\" y2=\"" + SvgNumber(to.y) + "\" stroke=\"" +
           SvgColour(line.colour) + "\"/>\n";
  }
  svg += "  </g>\n</svg>\n";
  return svg;
}

}  // namespace lokatrix
