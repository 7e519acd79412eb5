// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/figure.h"

#include <string_view>

namespace lokatrix {

namespace {

ScreenPoint Offset(ScreenPoint point, float dx, float dy) { return {point.x + dx, point.y + dy}; }

void DrawBox(Screen& screen, const FigureGeometry& figure) {
  const float w = static_cast<float>(figure.width);
  const float h = static_cast<float>(figure.height);
  const ScreenPoint a = figure.a;
  const ScreenPoint b = figure.b;
  const ScreenPoint c = figure.c;
  RedrawFrontFace(screen, figure);
  DrawRectangle(screen, c, Offset(c, w, h), kDarkGrey);
  DrawLine(screen, a, c, kDarkGrey);
  DrawLine(screen, Offset(a, 0, h), OriginOf(figure), kDarkGrey);
  DrawLine(screen, b, Offset(a, w, 0), kDarkGrey);
  DrawLine(screen, Offset(a, w, h), Offset(b, 0, h), kDarkGrey);
}

// Each axis runs from O to its tip; the arrowhead's two strokes are step
// lines from the tip, so they take the current colour, light blue.
void DrawAxes(Screen& screen, const FigureGeometry& figure) {
  const ScreenPoint o = OriginOf(figure);
  const float w = static_cast<float>(figure.width);
  const float h = static_cast<float>(figure.height);
  DrawLine(screen, o, Offset(figure.a, -50, h + 40), kLightBlue);
  DrawStepLine(screen, 10, -4, -10, 4);
  DrawStepLine(screen, 0, 0, 5, -9);
  DrawLine(screen, o, Offset(figure.c, 0, -70), kLightBlue);
  DrawStepLine(screen, 0, 0, -4, 10);
  DrawStepLine(screen, 8, 0, -4, -10);
  DrawLine(screen, o, Offset(figure.c, w + 50, h), kLightBlue);
  DrawStepLine(screen, 0, 0, -10, -4);
  DrawStepLine(screen, 0, 8, 10, -4);
}

}  // namespace

FigureGeometry FixedFigureGeometry() {
  return {
      .a = {50, 150}, .b = {430, 70}, .c = {150, 70}, .width = 280, .height = 250, .p = {200, 300}};
}

ScreenPoint OriginOf(const FigureGeometry& figure) {
  return Offset(figure.c, 0, static_cast<float>(figure.height));
}

// The axis letters go before the axes and the point letters after them, so
// where a letter's cell meets a line the later drawing wins.
void DrawFigure(Screen& screen, const FigureGeometry& figure) {
  DrawBox(screen, figure);
  SetColour(screen, kLightBlue);
  PrintTextAt(screen, 27, 1, "X", true);
  PrintTextAt(screen, 1, 21, "Z", true);
  PrintTextAt(screen, 20, 60, "Y", true);
  DrawAxes(screen, figure);
  SetColour(screen, kLightGrey);
  PrintTextAt(screen, 9, 6, "A", true);
  PrintTextAt(screen, 4, 54, "B", true);
  PrintTextAt(screen, 4, 18, "C", true);
  PrintTextAt(screen, 20, 18, "O", true);
}

void RedrawFrontFace(Screen& screen, const FigureGeometry& figure) {
  const ScreenPoint a = figure.a;
  DrawRectangle(screen, a,
                Offset(a, static_cast<float>(figure.width), static_cast<float>(figure.height)),
                kDarkGrey);
}

}  // namespace lokatrix
