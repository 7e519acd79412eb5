// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/collection.h"

#include <array>

#include "screen/back_end.h"

namespace lokatrix {

namespace {

// One length as it is asked for: its field, its segment in the figure, the
// segment's colour after the answer, and whether the front face is drawn
// again over the highlight, before the field and after the answer.
struct Question {
  Distance Lengths::*length;
  const char* prompt;
  int row;
  ScreenPoint from;
  ScreenPoint to;
  bool front_face_before;
  Colour after;
  bool front_face_after;
};

std::array<Question, 6> QuestionsFor(const FigureGeometry& figure) {
  const ScreenPoint a = figure.a;
  const ScreenPoint b = figure.b;
  const ScreenPoint c = figure.c;
  const ScreenPoint o = OriginOf(figure);
  const ScreenPoint p = figure.p;
  return {{
      {&Lengths::ac, "AC =", 8, a, c, false, kDarkGrey, false},
      {&Lengths::bc, "BC =", 9, b, c, false, kDarkGrey, false},
      {&Lengths::oc, "OC =", 10, c, o, true, kLightBlue, false},
      {&Lengths::pa, "PA =", 12, a, p, false, kRed, false},
      {&Lengths::pb, "PB =", 13, b, p, true, kRed, false},
      {&Lengths::pc, "PC =", 14, c, p, true, kRed, true},
  }};
}

Task<Distance> Ask(Screen& screen, const FigureGeometry& figure, const Question& question) {
  DrawLine(screen, question.from, question.to, kYellow);
  if (question.front_face_before) RedrawFrontFace(screen, figure);
  const Distance length = co_await EnterDistance(screen, question.row, question.prompt);
  DrawLine(screen, question.from, question.to, question.after);
  if (question.front_face_after) RedrawFrontFace(screen, figure);
  co_return length;
}

// The label sits just below and to the right of where P is drawn.
void LabelPointP(Screen& screen) {
  SetTextPosition(screen, 20, 27);
  SetColour(screen, kWhite);
  PrintText(screen, "P(x;y;z)", true);
  SetColour(screen, kYellow);
}

}  // namespace

Task<Lengths> CollectDistances(Screen& screen, const FigureGeometry& figure) {
  // PA, the first of P's distances, follows the reference lengths.
  constexpr std::size_t kFirstDistanceFromP = 3;
  const std::array<Question, 6> questions = QuestionsFor(figure);
  Lengths lengths{};
  for (std::size_t i = 0; i < questions.size(); ++i) {
    if (i == kFirstDistanceFromP) LabelPointP(screen);
    const Distance length = co_await Ask(screen, figure, questions[i]);
    lengths.*questions[i].length = length;
    if (screen.back_end != nullptr)
      screen.back_end->LengthTaken(screen, static_cast<int>(i), length);
  }
  co_return lengths;
}

}  // namespace lokatrix
